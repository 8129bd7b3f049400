import { useMemo, type CSSProperties } from 'react';
import { tokenizeJson, type JsonTokenKind } from './jsonCode';

const TOKEN_COLOURS: Record<Exclude<JsonTokenKind, 'plain'>, string> = {
  key: 'var(--hljs-title)',
  string: 'var(--hljs-string)',
  number: 'var(--hljs-number)',
  keyword: 'var(--hljs-keyword)',
};

const CODE_STYLE: CSSProperties = { display: 'block', fontFamily: 'var(--font-mono)', whiteSpace: 'pre' };

export function JsonCode({ text }: { text: string }) {
  const tokens = useMemo(() => tokenizeJson(text), [text]);
  return (
    <code className="md-json-code" style={CODE_STYLE}>
      {tokens.map((token, index) =>
        token.kind === 'plain' ? (
          token.text
        ) : (
          <span key={index} style={{ color: TOKEN_COLOURS[token.kind] }}>
            {token.text}
          </span>
        ),
      )}
    </code>
  );
}
