import type { CSSProperties } from 'react';
import type { QuickSearchResult } from './useQuickSearch';
import { formatFileDate, formatFileSize } from '../../shared/documents/docsPage';
import type { SearchQuery } from './quickSearch';
import { SnippetText } from './SnippetText';

interface QuickSearchDetailsProps {
  result: QuickSearchResult | undefined;
  query: SearchQuery | null;
  onOpen: (result: QuickSearchResult) => void;
}

const OPEN_TITLE = 'Open at the matched text';

const captionStyle: CSSProperties = {
  fontSize: 11,
  fontWeight: 600,
  letterSpacing: '0.08em',
  textTransform: 'uppercase',
  color: 'var(--text-muted)',
};

const boxStyle: CSSProperties = {
  padding: 12,
  borderRadius: 'var(--radius-xs)',
  border: '1px solid var(--border)',
  background: 'var(--bg-soft)',
  fontSize: 12,
  color: 'var(--text-secondary)',
};

function Detail({ label, value, mono }: { label: string; value: string; mono?: boolean }) {
  return (
    <div style={{ display: 'grid', gridTemplateColumns: '64px minmax(0, 1fr)', gap: 8, padding: '3px 0' }}>
      <dt style={{ color: 'var(--text-muted)' }}>{label}</dt>
      <dd style={{ margin: 0, overflowWrap: 'anywhere', fontFamily: mono ? 'var(--font-mono)' : undefined }}>
        {value}
      </dd>
    </div>
  );
}

/** The right column: what the selected result is and where its match lies. */
export function QuickSearchDetails({ result, query, onOpen }: QuickSearchDetailsProps) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 14, minWidth: 0, padding: 18, overflow: 'auto' }}>
      <div>
        <div style={captionStyle}>Quick Search</div>
        {result ? (
          <button
            type="button"
            title={OPEN_TITLE}
            onClick={() => onOpen(result)}
            style={{
              marginTop: 6,
              padding: 0,
              border: 'none',
              background: 'none',
              textAlign: 'left',
              cursor: 'pointer',
              color: 'var(--text-primary)',
              fontFamily: 'var(--font-display)',
              fontSize: 20,
              fontWeight: 700,
              overflowWrap: 'anywhere',
            }}
          >
            {result.title}
          </button>
        ) : (
          <div
            style={{
              marginTop: 6,
              color: 'var(--text-primary)',
              fontFamily: 'var(--font-display)',
              fontSize: 20,
              fontWeight: 700,
            }}
          >
            Jump to any document
          </div>
        )}
      </div>
      {result ? (
        <dl style={{ ...boxStyle, margin: 0 }}>
          <Detail label="Path" value={result.path} mono />
          <Detail label="Folder" value={result.locationLabel} />
          <Detail label="Size" value={formatFileSize(result.size) || 'Unknown'} />
          <Detail label="Updated" value={formatFileDate(result.lastModified) || 'Unknown'} />
        </dl>
      ) : (
        <p style={{ ...boxStyle, margin: 0 }}>
          Start typing to search inside markdown content, filenames, folders, and full paths.
        </p>
      )}
      {result && (
        <button
          type="button"
          className="quick-search-matched-card"
          title={OPEN_TITLE}
          onClick={() => onOpen(result)}
          style={{ ...boxStyle, textAlign: 'left', cursor: 'pointer', lineHeight: 1.6 }}
        >
          <div style={{ ...captionStyle, marginBottom: 6 }}>Matched text</div>
          <SnippetText snippet={result.matchSnippet} query={query} />
        </button>
      )}
      <p style={{ margin: 'auto 0 0', fontSize: 12, color: 'var(--text-muted)' }}>
        Press <kbd style={{ fontFamily: 'var(--font-mono)', color: 'var(--text-secondary)' }}>Enter</kbd> to open the
        selected document at the matched text.
      </p>
    </div>
  );
}
