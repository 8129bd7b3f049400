import { ArrowLeft, ArrowRight } from 'lucide-react';
import type { CSSProperties } from 'react';
import { isMacPlatform } from '../../../shared/shortcuts';

interface DocsHistoryButtonsProps {
  previousPath: string;
  nextPath: string;
  onBack: () => void;
  onForward: () => void;
}

function buttonStyle(enabled: boolean): CSSProperties {
  return {
    display: 'inline-flex',
    alignItems: 'center',
    gap: 6,
    padding: '6px 10px',
    borderRadius: 'var(--radius-xs)',
    border: '1px solid var(--border)',
    background: 'var(--bg-soft)',
    color: enabled ? 'var(--text-secondary)' : 'var(--text-faint)',
    opacity: enabled ? 1 : 0.6,
    fontSize: 12,
    fontWeight: 600,
    cursor: enabled ? 'pointer' : 'default',
  };
}

function labels(word: 'Back' | 'Forward', target: string, shortcut: string, none: string) {
  const label = target ? `${word} to ${target}` : word;
  return { label, title: target ? `${label} (${shortcut})` : none };
}

/** Back and Forward through the visited documents. */
export function DocsHistoryButtons({ previousPath, nextPath, onBack, onForward }: DocsHistoryButtonsProps) {
  const mac = isMacPlatform();
  const back = labels('Back', previousPath, mac ? '⌘[' : 'Alt+←', 'No previous document');
  const forward = labels('Forward', nextPath, mac ? '⌘]' : 'Alt+→', 'No next document');
  return (
    <div role="group" aria-label="Document history" style={{ display: 'inline-flex', gap: 6 }}>
      <button
        type="button"
        disabled={!previousPath}
        aria-label={back.label}
        title={back.title}
        style={buttonStyle(Boolean(previousPath))}
        onClick={onBack}
      >
        <ArrowLeft size={14} aria-hidden />
        Back
      </button>
      <button
        type="button"
        disabled={!nextPath}
        aria-label={forward.label}
        title={forward.title}
        style={buttonStyle(Boolean(nextPath))}
        onClick={onForward}
      >
        Forward
        <ArrowRight size={14} aria-hidden />
      </button>
    </div>
  );
}
