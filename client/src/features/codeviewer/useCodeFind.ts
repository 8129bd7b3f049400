// Find in the viewer's file: the matches of the deferred find text, the active one and stepping.
import { useCallback, useDeferredValue, useEffect, useMemo, useState, type RefObject } from 'react';
import { CODE_LINE_HEIGHT, findInLines, type LineMatch } from './codeViewer';

export interface CodeFind {
  open: boolean;
  text: string;
  matchCase: boolean;
  wholeWord: boolean;
  matches: LineMatch[];
  matchesByLine: ReadonlyMap<number, LineMatch[]>;
  activeIndex: number;
  setOpen: (open: boolean) => void;
  setText: (text: string) => void;
  toggleMatchCase: () => void;
  toggleWholeWord: () => void;
  step: (delta: number) => void;
}

export function useCodeFind(rawLines: readonly string[] | null, scrollRef: RefObject<HTMLElement>): CodeFind {
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  const [matchCase, setMatchCase] = useState(false);
  const [wholeWord, setWholeWord] = useState(false);
  const [activeIndex, setActiveIndex] = useState(0);
  const query = useDeferredValue(text);

  const matches = useMemo(
    () => (open && rawLines ? findInLines(rawLines, query, { caseSensitive: matchCase, wholeWord }) : []),
    [open, rawLines, query, matchCase, wholeWord],
  );
  const matchesByLine = useMemo(() => {
    const byLine = new Map<number, LineMatch[]>();
    for (const match of matches) {
      const list = byLine.get(match.line);
      if (list) list.push(match);
      else byLine.set(match.line, [match]);
    }
    return byLine;
  }, [matches]);

  // New matches start from the first one at or below the top of the view.
  useEffect(() => {
    const top = Math.floor((scrollRef.current?.scrollTop ?? 0) / CODE_LINE_HEIGHT);
    const below = matches.findIndex((match) => match.line >= top);
    setActiveIndex(below < 0 ? 0 : below);
  }, [matches, scrollRef]);

  const step = useCallback(
    (delta: number) => {
      if (matches.length === 0) return;
      setActiveIndex((index) => (index + delta + matches.length) % matches.length);
    },
    [matches.length],
  );

  return {
    open,
    text,
    matchCase,
    wholeWord,
    matches,
    matchesByLine,
    activeIndex,
    setOpen,
    setText,
    toggleMatchCase: useCallback(() => setMatchCase((on) => !on), []),
    toggleWholeWord: useCallback(() => setWholeWord((on) => !on), []),
    step,
  };
}
