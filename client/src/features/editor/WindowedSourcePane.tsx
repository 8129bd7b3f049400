import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type ClipboardEvent,
  type KeyboardEvent,
} from 'react';
import { useLatest } from '../../shared/useLatest';
import { SourceHistory } from './sourceHistory';
import {
  countLines,
  editBetween,
  lineAt,
  toWindowOffset,
  totalLines,
  wholeText,
  windowAround,
  windowForSelection,
  windowStart,
  WINDOW_MARGIN_LINES,
  type SourceWindow,
} from './sourceWindow';
import {
  gutterStyle,
  LINE_HEIGHT_PX,
  paneStyle,
  SOURCE_TEXTAREA_PROPS,
  textareaStyle,
  type SourcePaneProps,
} from './sourcePaneStyle';

const PADDING_TOP = 18;
// Room below the window's lines for the text area's horizontal scroll bar.
const PADDING_BOTTOM = 32;
// The window moves once the lines on screen come this close to its edge.
const EDGE_LINES = WINDOW_MARGIN_LINES / 2;

interface Selection {
  start: number;
  end: number;
  /** The end that moves: the caret. */
  focus: number;
}

function isCommand(event: KeyboardEvent) {
  return (event.ctrlKey || event.metaKey) && !event.altKey;
}

/**
 * The source pane for a very long text: the text area holds the lines around the ones on screen,
 * inside a scrolling area as tall as the whole text; it moves as the user scrolls or moves the
 * caret. Undo and redo work on the whole text, and "select all" takes the whole text.
 */
export function WindowedSourcePane({ text, lineCount, fill, textareaRef, onChange }: SourcePaneProps) {
  const scrollerRef = useRef<HTMLDivElement>(null);
  const area = useRef<HTMLTextAreaElement | null>(null);
  const [initial] = useState(() => windowAround(text, 0, 60));
  const win = useRef<SourceWindow>(initial);
  const emitted = useRef(text);
  const history = useRef(new SourceHistory());
  // The caret or selection left behind when scrolling moved the window away from it, and the
  // caret the text area was given meanwhile: once the user moves that, the old one is dropped.
  const parked = useRef<Selection | null>(null);
  const parkedCaret = useRef({ start: 0, end: 0 });
  // A selection wider than the window ("select all", or one made with Ctrl+Shift+End), as long as
  // the text area still shows its part of it; and the one an input is replacing.
  const wide = useRef<{ selection: Selection; shown: { start: number; end: number } } | null>(null);
  const replacing = useRef<{ selection: Selection; shown: { start: number; end: number } } | null>(null);
  const [shown, setShown] = useState(() => ({ startLine: initial.startLine, lines: countLines(initial.text) }));

  const setArea = useCallback(
    (element: HTMLTextAreaElement | null) => {
      area.current = element;
      (textareaRef as React.MutableRefObject<HTMLTextAreaElement | null>).current = element;
      if (element) {
        element.value = win.current.text;
        // At the start of the text, as the focus finds it, not at the end of the window.
        element.setSelectionRange(0, 0);
      }
    },
    [textareaRef],
  );

  const selection = (): Selection => {
    const element = area.current;
    const offset = windowStart(win.current);
    if (!element) return { start: offset, end: offset, focus: offset };
    const start = offset + element.selectionStart;
    const end = offset + element.selectionEnd;
    return { start, end, focus: element.selectionDirection === 'backward' ? start : end };
  };

  const show = (next: SourceWindow) => {
    win.current = next;
    const element = area.current;
    if (element && element.value !== next.text) {
      // A new value puts the caret at its end, and the web view scrolls sideways to the last
      // line's end at its next layout: the text keeps its sideways scroll instead.
      const left = element.scrollLeft;
      element.value = next.text;
      element.scrollLeft = left;
      window.requestAnimationFrame(() => {
        element.scrollLeft = left;
      });
    }
    setShown({ startLine: next.startLine, lines: countLines(next.text) });
  };

  const select = (wanted: Selection) => {
    const element = area.current;
    if (!element) return;
    const start = toWindowOffset(win.current, wanted.start);
    const end = toWindowOffset(win.current, wanted.end);
    element.setSelectionRange(start, end, wanted.focus === wanted.start && start !== end ? 'backward' : 'forward');
  };

  const revealLine = (line: number) => {
    const scroller = scrollerRef.current;
    if (!scroller) return;
    const top = PADDING_TOP + line * LINE_HEIGHT_PX;
    if (top < scroller.scrollTop || top + LINE_HEIGHT_PX > scroller.scrollTop + scroller.clientHeight) {
      scroller.scrollTop = Math.max(0, top - scroller.clientHeight / 2);
    }
  };

  const wideSelection = () => {
    const element = area.current;
    const held = wide.current;
    if (!held || !element) return null;
    if (element.selectionStart === held.shown.start && element.selectionEnd === held.shown.end) return held;
    wide.current = null;
    return null;
  };

  const holdWide = (wanted: Selection) => {
    const element = area.current;
    const start = windowStart(win.current);
    const inside = wanted.start >= start && wanted.end <= start + win.current.text.length;
    wide.current =
      inside || !element
        ? null
        : { selection: wanted, shown: { start: element.selectionStart, end: element.selectionEnd } };
  };

  // The window around a selection of the whole text, shown with the selection and its caret.
  const moveTo = (whole: string, wanted: Selection, lines?: number) => {
    show(windowForSelection(whole, wanted, lines));
    select(wanted);
    holdWide(wanted);
    revealLine(lineAt(whole, wanted.focus));
  };

  // An edit of the whole text (not of the window alone), shown with the caret after it.
  const replaceRange = (start: number, end: number, inserted: string) => {
    const whole = wholeText(win.current);
    const next = whole.slice(0, start) + inserted + whole.slice(end);
    history.current.record({ at: start, removed: whole.slice(start, end), inserted });
    const caret = start + inserted.length;
    moveTo(next, { start: caret, end: caret, focus: caret });
    emit(next);
  };

  const emit = (whole: string) => {
    emitted.current = whole;
    onChange(whole);
  };

  // A text from outside (the editor starting over): a new window at the same place.
  if (text !== emitted.current) {
    emitted.current = text;
    const line = Math.min(win.current.startLine + WINDOW_MARGIN_LINES, countLines(text) - 1);
    win.current = windowAround(text, line, line);
    history.current = new SourceHistory();
    parked.current = null;
    wide.current = null;
  }
  // Every change of the window replaces its object, so it stands for the window in the list.
  const windowNow = win.current;
  useLayoutEffect(() => {
    if (area.current && area.current.value !== windowNow.text) area.current.value = windowNow.text;
    if (shown.startLine !== windowNow.startLine || shown.lines !== countLines(windowNow.text)) {
      setShown({ startLine: windowNow.startLine, lines: countLines(windowNow.text) });
    }
  }, [windowNow, shown.startLine, shown.lines]);

  const onInput = () => {
    const element = area.current;
    if (!element) return;
    const value = element.value;
    const current = win.current;
    const replaced = replacing.current;
    replacing.current = null;
    wide.current = null;
    if (replaced) {
      // The text area replaced its part of a wider selection: the rest of it goes too.
      const kept = current.text.length - (replaced.shown.end - replaced.shown.start);
      const inserted = value.slice(replaced.shown.start, replaced.shown.start + Math.max(0, value.length - kept));
      replaceRange(replaced.selection.start, replaced.selection.end, inserted);
      return;
    }
    const edit = editBetween(current.text, value, element.selectionEnd, windowStart(current));
    if (!edit) return;
    history.current.record(edit);
    parked.current = null;
    win.current = { ...current, text: value };
    const lines = countLines(value);
    if (lines !== shown.lines) setShown({ startLine: current.startLine, lines });
    emit(wholeText(win.current));
  };

  const step = (kind: 'undo' | 'redo') => {
    const whole = wholeText(win.current);
    const result = kind === 'undo' ? history.current.undo(whole) : history.current.redo(whole);
    if (!result) return;
    parked.current = null;
    const { start, end } = result.selection;
    moveTo(result.text, { start, end, focus: end });
    emit(result.text);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    const key = event.key;
    const lower = key.toLowerCase();
    if (isCommand(event) && (lower === 'z' || lower === 'y')) {
      event.preventDefault();
      step(lower === 'y' || event.shiftKey ? 'redo' : 'undo');
      return;
    }
    if (isCommand(event) && lower === 'a') {
      event.preventDefault();
      const element = area.current;
      if (!element) return;
      element.select();
      parked.current = null;
      const length = wholeText(win.current).length;
      holdWide({ start: 0, end: length, focus: length });
      return;
    }
    if (['Shift', 'Control', 'Meta', 'Alt'].includes(key)) return;
    // The page's own shortcuts (saving) leave the selection alone.
    if (isCommand(event) && !['v', 'x', 'home', 'end'].includes(lower)) return;
    // Anything else moves or replaces the selection the text area shows; typing over "select all"
    // replaces the whole text.
    const element = area.current;
    const moved =
      element &&
      (element.selectionStart !== parkedCaret.current.start || element.selectionEnd !== parkedCaret.current.end);
    const kept = moved ? null : parked.current;
    const navigation = key.startsWith('Arrow') || key.startsWith('Page') || key === 'Home' || key === 'End';
    if (navigation) wide.current = null;
    parked.current = null;
    const whole = () => wholeText(win.current);
    if (isCommand(event) && (key === 'Home' || key === 'End')) {
      event.preventDefault();
      history.current.breakStep();
      const current = kept ?? selection();
      const target = key === 'Home' ? 0 : whole().length;
      const anchor = current.focus === current.start ? current.end : current.start;
      const wanted = event.shiftKey
        ? { start: Math.min(anchor, target), end: Math.max(anchor, target), focus: target }
        : { start: target, end: target, focus: target };
      moveTo(whole(), wanted, totalLines(win.current));
      return;
    }
    if (kept) {
      // Typing where the caret was, as the text area does after scrolling away from it.
      moveTo(whole(), kept, totalLines(win.current));
    }
    const up = key === 'ArrowUp' || key === 'PageUp';
    const down = key === 'ArrowDown' || key === 'PageDown';
    if (!up && !down) {
      if (navigation) history.current.breakStep();
      return;
    }
    history.current.breakStep();
    const current = selection();
    const line = lineAt(win.current.text, current.focus - windowStart(win.current));
    const page = Math.ceil((scrollerRef.current?.clientHeight ?? 0) / LINE_HEIGHT_PX) + 1;
    const reach = key.startsWith('Page') ? page : 1;
    const nearTop = up && win.current.startLine > 0 && line < reach;
    const nearEnd = down && win.current.linesAfter > 0 && line >= shown.lines - reach;
    // Before the text area moves the caret, so that it has lines to move to.
    if (nearTop || nearEnd) {
      const all = whole();
      show(windowForSelection(all, current, totalLines(win.current)));
      select(current);
    }
  };

  const onClipboard = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const held = wideSelection();
    if (!held) return;
    event.preventDefault();
    const { start, end } = held.selection;
    event.clipboardData.setData('text/plain', wholeText(win.current).slice(start, end));
    if (event.type === 'cut') replaceRange(start, end, '');
  };

  // The context menu's Undo and Redo come as input events, not keys.
  const beforeInput = useLatest((event: InputEvent) => {
    if (event.inputType === 'historyUndo' || event.inputType === 'historyRedo') {
      event.preventDefault();
      step(event.inputType === 'historyUndo' ? 'undo' : 'redo');
      return;
    }
    replacing.current = wideSelection();
  });
  useEffect(() => {
    const element = area.current;
    if (!element) return undefined;
    const listener = (event: Event) => beforeInput.current(event as InputEvent);
    element.addEventListener('beforeinput', listener);
    return () => element.removeEventListener('beforeinput', listener);
  }, [beforeInput]);

  // Scrolling brings new lines into the window; the selection stays where it was. Not while the
  // mouse drags a selection: a new text would end it.
  const frame = useRef(0);
  const dragging = useRef(false);
  const onScroll = () => {
    if (frame.current) return;
    frame.current = window.requestAnimationFrame(() => {
      frame.current = 0;
      const scroller = scrollerRef.current;
      if (!scroller || dragging.current) return;
      const first = Math.max(0, Math.floor((scroller.scrollTop - PADDING_TOP) / LINE_HEIGHT_PX));
      const last = Math.ceil((scroller.scrollTop + scroller.clientHeight - PADDING_TOP) / LINE_HEIGHT_PX);
      const current = win.current;
      const endLine = current.startLine + shown.lines;
      const tooHigh = current.startLine > 0 && first < current.startLine + EDGE_LINES;
      const tooLow = current.linesAfter > 0 && last > endLine - EDGE_LINES;
      if (!tooHigh && !tooLow) return;
      const kept = parked.current ?? selection();
      const whole = wholeText(current);
      const next = windowAround(whole, first, last, totalLines(current));
      const wasFocused = document.activeElement === area.current;
      show(next);
      const inside = kept.start >= windowStart(next) && kept.end <= windowStart(next) + next.text.length;
      parked.current = inside ? null : kept;
      if (inside) select(kept);
      else if (area.current) {
        area.current.setSelectionRange(0, 0);
        parkedCaret.current = { start: area.current.selectionStart, end: area.current.selectionEnd };
      }
      if (wasFocused && document.activeElement !== area.current) area.current?.focus({ preventScroll: true });
    });
  };
  const scrolled = useLatest(onScroll);
  useEffect(() => {
    const release = () => {
      if (!dragging.current) return;
      dragging.current = false;
      scrolled.current();
    };
    window.addEventListener('mouseup', release);
    return () => {
      window.removeEventListener('mouseup', release);
      window.cancelAnimationFrame(frame.current);
    };
  }, [scrolled]);

  const numbers = Array.from({ length: shown.lines }, (_, index) => shown.startLine + index + 1).join('\n');
  const top = PADDING_TOP + shown.startLine * LINE_HEIGHT_PX;
  const height = PADDING_TOP + lineCount * LINE_HEIGHT_PX + PADDING_BOTTOM;
  const windowHeight = shown.lines * LINE_HEIGHT_PX;
  const pane: CSSProperties = fill
    ? { ...paneStyle, minHeight: 0, height: '100%' }
    : { ...paneStyle, height: paneStyle.minHeight };
  return (
    <div
      style={{ ...pane, display: 'block', overflow: 'auto', position: 'relative' }}
      ref={scrollerRef}
      onScroll={onScroll}
    >
      <div style={{ position: 'relative', height, minHeight: '100%' }}>
        <div style={{ ...gutterStyle, position: 'absolute', top: 0, bottom: 0, left: 0, padding: 0 }} aria-hidden />
        <div style={{ position: 'absolute', top, left: 0, right: 0, display: 'flex' }}>
          <div style={{ ...gutterStyle, padding: '0 10px 0 0', background: 'none', borderRight: 'none' }} aria-hidden>
            {numbers}
          </div>
          <textarea
            ref={setArea}
            {...SOURCE_TEXTAREA_PROPS}
            style={{
              ...textareaStyle,
              padding: '0 20px',
              height: windowHeight + PADDING_BOTTOM / 2,
              paddingBottom: PADDING_BOTTOM / 2,
              boxSizing: 'border-box',
              overflowX: 'auto',
              overflowY: 'hidden',
            }}
            onInput={onInput}
            onKeyDown={onKeyDown}
            onCopy={onClipboard}
            onCut={onClipboard}
            onMouseDown={() => {
              dragging.current = true;
              parked.current = null;
              wide.current = null;
              history.current.breakStep();
            }}
          />
        </div>
      </div>
    </div>
  );
}
