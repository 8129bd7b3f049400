import { ChevronDown, ChevronUp, X } from 'lucide-react';
import type { CSSProperties, KeyboardEvent, RefObject } from 'react';
import { FIND_MATCH_LIMIT } from './codeViewer';
import type { CodeFind } from './useCodeFind';
import { TOOL_INPUT_STYLE, toolButtonStyle } from './viewerStyles';

interface CodeFindBarProps {
  find: CodeFind;
  inputRef: RefObject<HTMLInputElement>;
}

const BAR_STYLE: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  gap: 6,
  padding: '6px 12px',
  borderBottom: '1px solid var(--border)',
  background: 'var(--bg-elevated)',
};

const COUNT_STYLE: CSSProperties = { minWidth: 72, fontSize: 12, color: 'var(--text-muted)', whiteSpace: 'nowrap' };

function counterText(find: CodeFind): string {
  if (find.text === '') return '';
  const count = find.matches.length;
  if (count === 0) return 'No results';
  const position = Math.min(find.activeIndex + 1, count);
  return `${position} / ${count}${count >= FIND_MATCH_LIMIT ? '+' : ''}`;
}

export function CodeFindBar({ find, inputRef }: CodeFindBarProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    find.step(event.shiftKey ? -1 : 1);
  };
  const counter = counterText(find);
  const none = find.matches.length === 0;
  return (
    <div role="search" style={BAR_STYLE}>
      <input
        ref={inputRef}
        type="text"
        value={find.text}
        placeholder="Find in file"
        aria-label="Find in file"
        onChange={(event) => find.setText(event.target.value)}
        onKeyDown={onKeyDown}
        style={{ ...TOOL_INPUT_STYLE, width: 260 }}
      />
      <span style={{ ...COUNT_STYLE, color: counter === 'No results' ? 'var(--status-fail)' : COUNT_STYLE.color }}>
        {counter}
      </span>
      <button
        type="button"
        aria-label="Match case"
        title="Match case (Alt+C)"
        aria-pressed={find.matchCase}
        onClick={find.toggleMatchCase}
        style={toolButtonStyle(find.matchCase)}
      >
        Aa
      </button>
      <button
        type="button"
        aria-label="Match whole word"
        title="Match whole word (Alt+W) — off: partial match"
        aria-pressed={find.wholeWord}
        onClick={find.toggleWholeWord}
        style={toolButtonStyle(find.wholeWord)}
      >
        ab
      </button>
      <button
        type="button"
        aria-label="Previous match"
        title="Previous match (Shift+Enter)"
        disabled={none}
        onClick={() => find.step(-1)}
        style={toolButtonStyle()}
      >
        <ChevronUp size={14} />
      </button>
      <button
        type="button"
        aria-label="Next match"
        title="Next match (Enter)"
        disabled={none}
        onClick={() => find.step(1)}
        style={toolButtonStyle()}
      >
        <ChevronDown size={14} />
      </button>
      <button
        type="button"
        aria-label="Close search"
        title="Close search (Esc)"
        onClick={() => find.setOpen(false)}
        style={toolButtonStyle()}
      >
        <X size={14} />
      </button>
    </div>
  );
}
