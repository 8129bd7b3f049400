// Syntax highlighting for the code viewer: highlight.js's common set, loaded on first use.
import type { HLJSApi } from 'highlight.js';
import { HIGHLIGHT_AUTO_LIMIT, HIGHLIGHT_LIMIT, escapeCodeHtml, splitHighlightedLines } from './codeViewer';

export const HIGHLIGHT_LANGUAGE_ALIASES: Readonly<Record<string, string>> = {
  blade: 'php',
  vue: 'xml',
  svelte: 'xml',
  jsx: 'javascript',
  tsx: 'typescript',
  mjs: 'javascript',
  cjs: 'javascript',
  gradle: 'kotlin',
  kts: 'kotlin',
  env: 'ini',
  toml: 'ini',
  conf: 'ini',
  properties: 'ini',
  dockerfile: 'dockerfile',
};

let highlighter: Promise<HLJSApi> | null = null;

function loadHighlighter(): Promise<HLJSApi> {
  highlighter ??= import('highlight.js/lib/common').then((module) => module.default);
  // A failed load may succeed on the next file.
  highlighter.catch(() => {
    highlighter = null;
  });
  return highlighter;
}

export function highlightLanguage(fileName: string): string {
  const name = fileName.toLowerCase();
  const dot = name.lastIndexOf('.');
  const extension = dot < 0 ? name : name.slice(dot + 1);
  return HIGHLIGHT_LANGUAGE_ALIASES[extension] ?? extension;
}

function plainLines(content: string): string[] {
  return escapeCodeHtml(content).split('\n');
}

/** One self-contained HTML text per line; plain escaped text whenever highlighting is not possible. */
export async function highlightCode(content: unknown, fileName: unknown): Promise<string[]> {
  const text = typeof content === 'string' ? content : '';
  if (text.length > HIGHLIGHT_LIMIT) return plainLines(text);
  try {
    const hljs = await loadHighlighter();
    const language = highlightLanguage(typeof fileName === 'string' ? fileName : '');
    let html: string;
    if (language !== '' && hljs.getLanguage(language)) {
      html = hljs.highlight(text, { language, ignoreIllegals: true }).value;
    } else if (text.length <= HIGHLIGHT_AUTO_LIMIT) {
      html = hljs.highlightAuto(text).value;
    } else {
      return plainLines(text);
    }
    return splitHighlightedLines(html);
  } catch {
    return plainLines(text);
  }
}
