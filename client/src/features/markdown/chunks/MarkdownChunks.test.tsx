import { render, waitFor } from '@testing-library/react';
import rehypeHighlight from 'rehype-highlight';
import { MemoryRouter } from 'react-router-dom';
import { beforeAll, beforeEach, describe, expect, test, vi } from 'vitest';
import { loadRehypeHighlight } from '../code/highlighter';
import { BASE_REHYPE_PLUGINS, chunkTreeJson } from './markdownTree';
import type { ChunkTree } from './markdownTreePool';
import { ROUTER_FUTURE } from '../../../shared/routerFuture';
import { MarkdownContent } from '../MarkdownContent';

// The workers as the page sees them, run here: each chunk comes back on a later task.
const pool = vi.hoisted(() => ({
  available: false,
  fails: (_text: string): boolean => false,
  asked: [] as string[],
}));
vi.mock('./markdownTreePool', () => ({
  RENDERED_TREE: '',
  markdownTreeWorkersAvailable: () => pool.available,
  requestMarkdownTree: (text: string, done: (tree: ChunkTree) => void) => {
    pool.asked.push(text);
    const tree = () => chunkTreeJson(text, [...BASE_REHYPE_PLUGINS, rehypeHighlight]);
    const timer = setTimeout(() => done(pool.fails(text) ? null : tree()));
    return () => clearTimeout(timer);
  },
}));

const section = (n: number) =>
  [
    `## Part ${n}`,
    '',
    `Text ${n} with **bold**, \`code\`, a [link](other.md), a [bad one](javascript:alert(1)) and a [reference][ref].`,
    '',
    '```js',
    `const n = ${n};`,
    '```',
    '',
    '| a | b |',
    '|---|--:|',
    `| ${n} | x |`,
    '',
    '- [x] done',
    '- [ ] open',
    '',
    `<details><summary>More ${n}</summary><style>nav { display: none }</style>Hidden</details>`,
    '',
    `### Part ${n}`,
    '',
    `Footnote here.[^${n}]`,
    '',
    `[^${n}]: The note ${n}.`,
    '',
  ].join('\n');
const LONG = `# Long\n\n${Array.from({ length: 60 }, (_, n) => section(n)).join('\n')}\n[ref]: target.md\n\nThe end.\n`;

function view(content: string, onRendered: (content: string) => void) {
  return (
    <MemoryRouter future={ROUTER_FUTURE}>
      <div className="markdown-body">
        <MarkdownContent activeProjectId="p1" basePath="long.md" content={content} onRendered={onRendered} />
      </div>
    </MemoryRouter>
  );
}

async function renderedMarkup(content: string) {
  const onRendered = vi.fn();
  const shown = render(view(content, onRendered));
  await waitFor(() => expect(onRendered).toHaveBeenCalledWith(content), { timeout: 10000 });
  expect(shown.container.querySelectorAll('code.hljs')).toHaveLength(60);
  expect(shown.container.textContent).toContain('The end.');
  return { markup: shown.container.innerHTML, shown };
}

describe('a long document rendered off the page thread', () => {
  // Loaded before the first rendering, so that no chunk renders twice.
  beforeAll(() => loadRehypeHighlight());

  beforeEach(() => {
    pool.available = false;
    pool.fails = () => false;
    pool.asked = [];
  });

  test.each([
    ['every chunk from a worker', () => false],
    ['a worker failing on some chunks', (text: string) => text.includes('Part 7')],
  ])(
    '%s: the same markup as the page parsing it all',
    async (_name, fails) => {
      const own = (await renderedMarkup(LONG)).markup;
      pool.available = true;
      pool.fails = fails;
      const fromWorkers = (await renderedMarkup(LONG)).markup;
      expect(pool.asked.length).toBeGreaterThan(2);
      expect(fromWorkers).toBe(own);
    },
    30000,
  );

  test('in a scrolling column, chunks far from the view are not parsed, and the document completes', async () => {
    // Long enough to keep only the chunks near the view in the page.
    const longer = `# Longer\n\n${Array.from({ length: 240 }, (_, n) => section(n)).join('\n')}\nThe end.\n`;
    pool.available = true;
    const onRendered = vi.fn();
    const shown = render(
      <MemoryRouter future={ROUTER_FUTURE}>
        <div style={{ overflowY: 'auto', height: 400 }}>
          <div className="markdown-body">
            <MarkdownContent activeProjectId="p1" basePath="long.md" content={longer} onRendered={onRendered} />
          </div>
        </div>
      </MemoryRouter>,
    );
    await waitFor(() => expect(onRendered).toHaveBeenCalledWith(longer), { timeout: 20000 });
    expect(shown.container.querySelector('.markdown-chunks')?.getAttribute('data-all-rendered')).toBe('true');
    expect(shown.container.textContent).toContain('Text 0 with');
    expect(pool.asked.length).toBeGreaterThan(0);
    expect(pool.asked.some((text) => text.includes('The end.'))).toBe(false);
  }, 30000);

  test('chunks that repeat are parsed once and render as the page would', async () => {
    const words = 'The same words with **bold** and a link to [there](other.md). '.repeat(5);
    const same = `## Same\n\n${words}\n\n\`\`\`js\nconst same = 1;\n\`\`\`\n`;
    const repeated = `# Repeated\n\n${Array.from({ length: 60 }, () => same).join('\n')}\nThe end.\n`;
    const own = (await renderedMarkup(repeated)).markup;
    pool.available = true;
    expect((await renderedMarkup(repeated)).markup).toBe(own);
    expect(pool.asked.length).toBeGreaterThan(0);
    expect(new Set(pool.asked).size).toBe(pool.asked.length);
  }, 30000);

  test('an edit asks only for the chunks it changed and renders as the page would', async () => {
    const edited = LONG.replace('Text 40 with', 'Text forty with');
    const own = (await renderedMarkup(edited)).markup;
    pool.available = true;
    const { shown } = await renderedMarkup(LONG);
    const askedBefore = pool.asked.length;
    const onRendered = vi.fn();
    shown.rerender(view(edited, onRendered));
    await waitFor(() => expect(onRendered).toHaveBeenCalledWith(edited), { timeout: 10000 });
    const askedAgain = pool.asked.slice(askedBefore);
    expect(askedAgain).toHaveLength(1);
    expect(askedAgain[0]).toContain('Text forty with');
    expect(shown.container.innerHTML).toBe(own);
  }, 30000);
});
