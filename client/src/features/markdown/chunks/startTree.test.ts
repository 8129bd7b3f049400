import { renderToStaticMarkup } from 'react-dom/server';
import rehypeHighlight from 'rehype-highlight';
import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';
import { KEEP_DELAY_MS, START_TREE_KEY, START_TREE_MAX_CHARS } from './startTree';

const README = [
  '# Guide',
  'See the [setup](setup.md) page.[^1] <kbd>Ctrl</kbd>',
  '<!-- links -->',
  '- [x] done\n- [ ] open',
  '| a | b |\n|---|:-:|\n| 1 | ~~2~~ |',
  '```ts\nconst a = 1;\n```',
  '[^1]: A note.',
].join('\n\n');
const GUIDE_HTML = /<h1[^>]*>Guide<\/h1>/;

type Rendered = typeof import('../renderedMarkdown');

// A new page load: the modules start over, the storage stays. `pipeline` says whether the
// Markdown pipeline's chunk is in.
async function freshPage(pipeline = true) {
  vi.resetModules();
  const rendered: Rendered = await import('../renderedMarkdown');
  const { markdownPipeline } = await import('../markdownPipeline');
  const { startTreeKept } = await import('./startTree');
  const loaded = pipeline ? await markdownPipeline.load() : null;
  const plugins = (highlighted: boolean) =>
    loaded ? rendered.markdownRehypePlugins(loaded, highlighted ? rehypeHighlight : null) : null;
  const html = (source: string, highlighted = false) => {
    const element = rendered.renderedMarkdown(source, plugins(highlighted), {});
    return element && renderToStaticMarkup(element);
  };
  return { html, markdownPipeline, startTreeKept };
}

async function pageLoad(source: string, highlighted = false): Promise<string | null> {
  const html = (await freshPage()).html(source, highlighted);
  vi.advanceTimersByTime(KEEP_DELAY_MS);
  return html;
}

function kept(): { build: string; source: string; tree: { children: unknown[] } } {
  return JSON.parse(window.localStorage.getItem(START_TREE_KEY) ?? 'null');
}

function editKept(change: (entry: ReturnType<typeof kept>) => void): void {
  const entry = kept();
  change(entry);
  window.localStorage.setItem(START_TREE_KEY, JSON.stringify(entry));
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('the tree of the start document', () => {
  test('is kept after the first start and renders the next one as the text would', async () => {
    const first = await pageLoad(README);
    expect(first).toMatch(GUIDE_HTML);
    expect(kept().source).toBe(README);
    expect(await pageLoad(README)).toBe(first);
  });

  test('is kept without highlighting when the first start highlighted', async () => {
    const plain = (await freshPage()).html(README);
    window.localStorage.clear();
    const highlighted = await pageLoad(README, true);
    expect(highlighted).toContain('hljs');
    expect(kept().source).toBe(README);
    expect((await freshPage(false)).html(README)).toBe(plain);
    expect(await pageLoad(README, true)).toBe(highlighted);
  });

  test('renders before the pipeline is in, and stands for its plain rendering once it is', async () => {
    const first = await pageLoad(README);
    const page = await freshPage(false);
    expect(page.html(README)).toBe(first);
    expect(page.html('# Another text\n')).toBeNull();
    await page.markdownPipeline.load();
    expect(page.html(README)).toBe(first);
  });

  test('says whether a text has a kept tree without taking the place of the first text', async () => {
    const first = await pageLoad(README);
    const page = await freshPage(false);
    expect(page.startTreeKept('# Another text\n')).toBe(false);
    expect(page.startTreeKept(README)).toBe(true);
    expect(page.html(README)).toBe(first);
  });

  test('leaves a text without a kept tree to the pipeline', async () => {
    expect((await freshPage(false)).html(README)).toBeNull();
  });

  test('is what the next start renders', async () => {
    await pageLoad(README);
    editKept((entry) => (entry.tree.children = entry.tree.children.slice(0, 1)));
    const html = await pageLoad(README);
    expect(html).toMatch(GUIDE_HTML);
    expect(html).not.toContain('setup');
  });

  test('keeps the position of headings only', async () => {
    await pageLoad(README);
    const [heading, , paragraph] = kept().tree.children as { tagName: string; position?: unknown }[];
    expect(heading.tagName).toBe('h1');
    expect(heading.position).toEqual(expect.objectContaining({ start: expect.objectContaining({ line: 1 }) }));
    expect(paragraph.tagName).toBe('p');
    expect(paragraph.position).toBeUndefined();
  });

  test.each([
    ['the text changed', () => editKept((entry) => (entry.source = '# Old guide\n'))],
    ['another build kept it', () => editKept((entry) => (entry.build = 'vorlin://localhost/assets/renderApp-old.js'))],
    ['what is stored is not a tree', () => window.localStorage.setItem(START_TREE_KEY, '{"tree": 3')],
  ])('is parsed anew and kept again when %s', async (_, spoil) => {
    const expected = await pageLoad(README);
    editKept((entry) => entry.tree.children.splice(0)); // would render nothing if it were used
    spoil();
    expect(await pageLoad(README)).toBe(expected);
    expect(kept().source).toBe(README);
  });

  test('is not kept for a long text, nor for the later texts of a page load', async () => {
    const long = `# Long\n\n${'A line of text.\n\n'.repeat(START_TREE_MAX_CHARS / 16)}`;
    await pageLoad(long);
    expect(window.localStorage.getItem(START_TREE_KEY)).toBeNull();

    const page = await freshPage();
    page.html('# Start\n');
    page.html(README);
    vi.advanceTimersByTime(KEEP_DELAY_MS);
    expect(kept().source).toBe('# Start\n');
  });
});
