import { Link } from 'react-router-dom';
import { docRoute, isMarkdownPath } from '../../../shared/bridge/docPaths';
import { TextList } from './TextList';

// Relevant documents: Markdown paths link to their document route, others show as text.
export function DocLinkList({ items, empty }: { items: readonly string[]; empty: string }) {
  return (
    <TextList
      title="Relevant docs"
      items={items}
      empty={empty}
      render={(path) => (isMarkdownPath(path) ? <Link to={docRoute(path)}>{path}</Link> : path)}
    />
  );
}
