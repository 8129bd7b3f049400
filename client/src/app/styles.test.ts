import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, test } from 'vitest';
import { THEMES } from '../shared/theme/themes';

const css = readFileSync(join(__dirname, 'styles.css'), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');

interface Rule {
  selector: string;
  body: string;
}

// Top-level rules only; @media and @keyframes bodies are not theme blocks.
function topLevelRules(text: string): Rule[] {
  const rules: Rule[] = [];
  let depth = 0;
  let start = 0;
  let selector = '';
  for (let i = 0; i < text.length; i += 1) {
    if (text[i] === '{') {
      if (depth === 0) {
        selector = text.slice(start, i).trim();
        start = i + 1;
      }
      depth += 1;
    } else if (text[i] === '}') {
      depth -= 1;
      if (depth === 0) {
        rules.push({ selector, body: text.slice(start, i) });
        start = i + 1;
      }
    }
  }
  return rules;
}

function customProperties(body: string): Set<string> {
  return new Set([...body.matchAll(/(?:^|;)\s*(--[\w-]+)\s*:/g)].map((m) => m[1]));
}

const rules = topLevelRules(css);

function themeBlock(theme: string): Set<string> {
  const rule = rules.find((r) => r.selector.split(',').some((s) => s.trim() === `[data-theme='${theme}']`));
  if (!rule) throw new Error(`no block for ${theme}`);
  return customProperties(rule.body);
}

const shared = customProperties(rules.find((r) => r.selector === ':root')!.body);
const dark = themeBlock('dark');

describe('theme blocks', () => {
  it('the dark block also applies without a data-theme attribute', () => {
    const rule = rules.find((r) => r.selector.includes("[data-theme='dark']"))!;
    expect(rule.selector.split(',').map((s) => s.trim())).toContain(':root');
  });

  test.each(THEMES.map((t) => t.value))('%s defines every property of the dark block', (theme) => {
    const block = themeBlock(theme);
    expect([...dark].filter((name) => !block.has(name))).toEqual([]);
    // Anything beyond the dark set may only override a shared default.
    expect([...block].filter((name) => !dark.has(name) && !shared.has(name))).toEqual([]);
  });

  it('every property used without a fallback is defined', () => {
    const defined = new Set([...shared, ...dark, ...customProperties(css)]);
    const used = [...css.matchAll(/var\((--[\w-]+)\)/g)].map((m) => m[1]);
    expect([...new Set(used)].filter((name) => !defined.has(name))).toEqual([]);
  });
});

describe('narrow windows', () => {
  const narrow = rules.find((r) => r.selector === '@media (max-width: 900px)');
  const inner = topLevelRules(narrow?.body ?? '');
  const declarations = (selector: string) =>
    Object.fromEntries(
      (inner.find((r) => r.selector === selector)?.body ?? '')
        .split(';')
        .map((part) => part.split(':').map((side) => side.trim()))
        .filter(([name, value]) => name && value),
    );

  // Beside the text, a full-width map would leave the text no width at all.
  it('the document map leaves the row and goes above the text', () => {
    expect(declarations('.markdown-view-row')).toMatchObject({ 'flex-direction': 'column', 'align-items': 'stretch' });
    expect(declarations('.markdown-document-map')).toMatchObject({ order: '-1', width: '100%', position: 'static' });
  });

  it("the editor's split shows its panes one above the other", () => {
    expect(declarations('.markdown-editor-panes')['grid-template-columns']).toBe('minmax(0, 1fr) !important');
  });
});
