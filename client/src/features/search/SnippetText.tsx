import { splitSnippet, type SearchQuery } from './quickSearch';

/** A snippet with its matching pieces marked. */
export function SnippetText({ snippet, query }: { snippet: string; query: SearchQuery | null }) {
  return (
    <>
      {splitSnippet(snippet, query).map((piece, index) =>
        piece.match ? (
          <mark key={index} className="quick-search-match">
            {piece.text}
          </mark>
        ) : (
          <span key={index}>{piece.text}</span>
        ),
      )}
    </>
  );
}
