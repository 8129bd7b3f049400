import type { ReactNode } from 'react';
import './serverPanels.css';

interface HandoffPanelProps {
  chip: string;
  title: string;
  description: string;
  openLabel: string;
  hideLabel: string;
  collapsedText: string;
  expanded: boolean;
  onToggle: () => void;
  children: ReactNode;
}

// The collapsible frame shared by the brief and the packet panels.
export function HandoffPanel(props: HandoffPanelProps) {
  const { chip, title, description, openLabel, hideLabel, collapsedText, expanded, onToggle, children } = props;
  return (
    <section className="server-panel" aria-label={title}>
      <span className="server-chip server-chip--accent">{chip}</span>
      <h3>{title}</h3>
      <p className="server-muted">{description}</p>
      <button type="button" className="server-button" aria-expanded={expanded} onClick={onToggle}>
        {expanded ? hideLabel : openLabel}
      </button>
      {expanded ? children : <p className="server-muted">{collapsedText}</p>}
    </section>
  );
}
