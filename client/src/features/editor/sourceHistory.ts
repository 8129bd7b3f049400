// Undo and redo over the whole text for the windowed source pane: the text area's own history is
// lost whenever its window moves.
import type { TextEdit } from './sourceWindow';

const LIMIT = 1000;

export interface HistoryStep {
  text: string;
  /** The selection to show after the step, in whole-text offsets. */
  selection: { start: number; end: number };
}

function apply(text: string, at: number, length: number, replacement: string): string {
  return text.slice(0, at) + replacement + text.slice(at + length);
}

// Typing or deleting character after character is one step, as in the text area; a line break
// starts a new one.
function joins(last: TextEdit, edit: TextEdit): TextEdit | null {
  if (edit.inserted.includes('\n') || last.inserted.includes('\n')) return null;
  if (!last.removed && !edit.removed && edit.at === last.at + last.inserted.length) {
    return { at: last.at, removed: '', inserted: last.inserted + edit.inserted };
  }
  if (!last.inserted && !edit.inserted && edit.removed.length === 1) {
    if (edit.at + edit.removed.length === last.at)
      return { at: edit.at, removed: edit.removed + last.removed, inserted: '' };
    if (edit.at === last.at) return { at: last.at, removed: last.removed + edit.removed, inserted: '' };
  }
  return null;
}

export class SourceHistory {
  private done: TextEdit[] = [];
  private undone: TextEdit[] = [];
  private joinable = false;

  record(edit: TextEdit): void {
    this.undone = [];
    const last = this.done[this.done.length - 1];
    const joined = this.joinable && last ? joins(last, edit) : null;
    if (joined) this.done[this.done.length - 1] = joined;
    else this.done.push(edit);
    if (this.done.length > LIMIT) this.done.shift();
    this.joinable = true;
  }

  /** The caret moved elsewhere: the next edit is a step of its own. */
  breakStep(): void {
    this.joinable = false;
  }

  undo(text: string): HistoryStep | null {
    const edit = this.done.pop();
    if (!edit) return null;
    this.undone.push(edit);
    this.joinable = false;
    return {
      text: apply(text, edit.at, edit.inserted.length, edit.removed),
      selection: { start: edit.at, end: edit.at + edit.removed.length },
    };
  }

  redo(text: string): HistoryStep | null {
    const edit = this.undone.pop();
    if (!edit) return null;
    this.done.push(edit);
    this.joinable = false;
    const end = edit.at + edit.inserted.length;
    return { text: apply(text, edit.at, edit.removed.length, edit.inserted), selection: { start: end, end } };
  }
}
