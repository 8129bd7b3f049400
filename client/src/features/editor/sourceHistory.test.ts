import { SourceHistory } from './sourceHistory';

function typed(history: SourceHistory, text: string, at: number, inserted: string): string {
  history.record({ at, removed: '', inserted });
  return text.slice(0, at) + inserted + text.slice(at);
}

describe('SourceHistory', () => {
  test('typing letter after letter is one step; undo and redo restore the text and the caret', () => {
    const history = new SourceHistory();
    let text = 'Start.';
    for (const [index, letter] of [...' more'].entries()) text = typed(history, text, 6 + index, letter);
    expect(text).toBe('Start. more');
    const undone = history.undo(text);
    expect(undone).toEqual({ text: 'Start.', selection: { start: 6, end: 6 } });
    expect(history.undo(undone!.text)).toBeNull();
    expect(history.redo(undone!.text)).toEqual({ text: 'Start. more', selection: { start: 11, end: 11 } });
  });

  test('a line break, a moved caret or an undo starts a new step', () => {
    const history = new SourceHistory();
    let text = typed(history, '', 0, 'a');
    text = typed(history, text, 1, '\n');
    text = typed(history, text, 2, 'b');
    history.breakStep();
    text = typed(history, text, 3, 'c');
    expect(text).toBe('a\nbc');
    const steps: string[] = [];
    for (let step = history.undo(text); step; step = history.undo(step.text)) steps.push(step.text);
    expect(steps).toEqual(['a\nb', 'a\n', 'a', '']);
  });

  test('backspace and delete join; undoing selects the restored text; a new edit drops the redo', () => {
    const history = new SourceHistory();
    // "abcdef": backspace twice after the "d", then delete forward.
    history.record({ at: 3, removed: 'd', inserted: '' });
    history.record({ at: 2, removed: 'c', inserted: '' });
    history.record({ at: 2, removed: 'e', inserted: '' });
    expect(history.undo('abf')).toEqual({ text: 'abcdef', selection: { start: 2, end: 5 } });
    history.record({ at: 0, removed: 'a', inserted: 'A' });
    expect(history.redo('Abcdef')).toBeNull();
  });
});
