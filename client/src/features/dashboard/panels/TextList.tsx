import type { ReactNode } from 'react';

interface TextListProps {
  title: string;
  items: readonly string[];
  empty: string;
  render?: (item: string) => ReactNode;
}

// A titled list of server texts, shown as text, with its empty-state sentence.
export function TextList({ title, items, empty, render }: TextListProps) {
  return (
    <div className="server-box">
      <h4>{title}</h4>
      {items.length === 0 ? (
        <p className="server-muted">{empty}</p>
      ) : (
        <ul className="server-list">
          {items.map((item, index) => (
            <li key={`${index}:${item}`}>{render ? render(item) : item}</li>
          ))}
        </ul>
      )}
    </div>
  );
}
