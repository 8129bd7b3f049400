import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { BLOCK_CLASSES, TABLE_WRAP_CLASS } from '../markdown/rehypeBlockClasses';
import { exportStylesheet } from './exportStylesheet';

// selector -> its declarations, for the rules of the rendered blocks' classes.
function blockRules(css: string): Map<string, string[]> {
  const rules = new Map<string, string[]>();
  for (const [, selector, body] of css.replace(/\/\*[\s\S]*?\*\//g, '').matchAll(/([^{}]+)\{([^{}]*)\}/g)) {
    const name = selector.trim().replace(/\s*,\s*/g, ', ');
    if (!/^\.markdown-body [\w.]*\.md-/.test(name)) continue;
    rules.set(
      name,
      body
        .split(';')
        .map((part) => part.trim())
        .filter(Boolean),
    );
  }
  return rules;
}

describe('exportStylesheet', () => {
  it("carries the app's rules for every class the renderer gives the document's blocks", () => {
    const app = blockRules(readFileSync(join(__dirname, '../markdown/markdownBlocks.css'), 'utf8'));
    const exported = blockRules(exportStylesheet('--accent: #123456;', 'dark'));
    const headingsAndCode = ['md-h1', 'md-h2', 'md-h3', 'md-h4', 'md-code'];
    for (const className of [...new Set(BLOCK_CLASSES.values()), TABLE_WRAP_CLASS, ...headingsAndCode]) {
      expect(app.has(`.markdown-body .${className}`), className).toBe(true);
    }
    expect(exported).toEqual(app);
  });

  it("carries the app's lightbox rules as they are written", () => {
    const lightbox = readFileSync(join(__dirname, '../markdown/lightbox/lightbox.css'), 'utf8');
    expect(lightbox).toContain('.md-lightbox-overlay {');
    expect(exportStylesheet('--accent: #123456;', 'dark')).toContain(lightbox);
  });
});
