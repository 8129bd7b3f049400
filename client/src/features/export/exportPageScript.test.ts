import { JSDOM, VirtualConsole } from 'jsdom';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { buildExportHtml } from './buildExportHtml';
import { EXPORT_PRINT_TRIGGER, exportPageScript } from './exportPageScript';

vi.mock('../markdown/diagrams/mermaidLoader', () => ({
  loadMermaid: async () => ({ initialize: () => undefined, render: async () => ({ svg: '<svg></svg>' }) }),
}));

const DOCUMENT = [
  '# Getting Started',
  '',
  'The word alpha and ALPHA again.',
  '',
  'See [the guide](https://example.org/secretword).',
  '',
  '## Checklist',
  '',
  '- [ ] first',
  '- [x] second',
  '',
  '<textarea>draft</textarea>',
  '',
  '![say "hi"](https://example.org/picture.png)',
  '',
  '```flow',
  'A[Start] --> B[Middle]',
  'B --> C[End]',
  '```',
  '',
  '```html',
  '</script><p>closing tag</p>',
  '```',
].join('\n');

const realTimeout = globalThis.setTimeout;

interface Saved {
  text: string;
  type: string;
  name: string;
}

// The exported page in a window of its own, its scripts run as a browser runs them.
async function openPage(content = DOCUMENT, fakeClock = false) {
  const html = await buildExportHtml({ content, title: 'Getting Started', filePath: 'docs/getting-started.md' });
  if (fakeClock) vi.useFakeTimers();
  const saved: Saved[] = [];
  const scrolled: Element[] = [];
  const virtualConsole = new VirtualConsole();
  virtualConsole.on('jsdomError', (failure: unknown) => {
    throw failure;
  });
  const dom = new JSDOM(html, {
    runScripts: 'dangerously',
    pretendToBeVisual: true,
    url: 'http://localhost/getting-started.html',
    virtualConsole,
    beforeParse(window: Window & typeof globalThis) {
      // The test's (possibly fake) clock drives the page's timers.
      window.setTimeout = globalThis.setTimeout.bind(globalThis) as typeof window.setTimeout;
      window.clearTimeout = globalThis.clearTimeout.bind(globalThis) as typeof window.clearTimeout;
      window.setInterval = globalThis.setInterval.bind(globalThis) as typeof window.setInterval;
      window.clearInterval = globalThis.clearInterval.bind(globalThis) as typeof window.clearInterval;
      window.Element.prototype.scrollIntoView = function (this: Element) {
        scrolled.push(this);
      };
      let blob: { text: string; type: string } | null = null;
      window.Blob = class {
        constructor(parts: string[], options: { type: string }) {
          blob = { text: parts.join(''), type: options.type };
        }
      } as unknown as typeof Blob;
      window.URL.createObjectURL = () => 'blob:saved';
      window.URL.revokeObjectURL = () => undefined;
      window.HTMLAnchorElement.prototype.click = function (this: HTMLAnchorElement) {
        if (blob) saved.push({ ...blob, name: this.download });
      };
    },
  });
  const { document } = dom.window;
  await new Promise((resolve) => realTimeout(resolve, 0));
  const get = <T extends Element = HTMLElement>(selector: string) => document.querySelector(selector) as T;
  const click = (element: Element) => element.dispatchEvent(new dom.window.MouseEvent('click', { bubbles: true }));
  const type = (value: string) => {
    const input = get<HTMLInputElement>('[data-export-search-input="true"]');
    input.value = value;
    input.dispatchEvent(new dom.window.Event('input', { bubbles: true }));
  };
  const key = (name: string) => document.dispatchEvent(new dom.window.KeyboardEvent('keydown', { key: name }));
  return { html, dom, document, get, click, type, key, saved, scrolled };
}

afterEach(() => {
  vi.useRealTimers();
});

describe('the exported page script', () => {
  it('is text that cannot end its script element and builds no code from text', () => {
    const script = exportPageScript('["</script>"]');
    for (const text of [script, EXPORT_PRINT_TRIGGER]) {
      expect(text.toLowerCase()).not.toContain('</');
      expect(text).not.toMatch(/\beval\b|new Function|Function\(/);
    }
    expect(script).toContain('var SOURCE_LINES = ["<\\/script>"];');
  });

  it('finds in the source, marks the rendered text and steps through the matches', async () => {
    const page = await openPage();
    const status = page.get('[data-export-search-status="true"]');
    const results = page.get('[data-export-search-results="true"]');
    page.type('alpha');
    expect(status.textContent).toBe('1 of 2 matches');
    const rows = [...results.querySelectorAll('.export-search-result')].map((row) => row.textContent);
    expect(rows).toEqual(['Line 3The word alpha and ALPHA again.', 'Line 3The word alpha and ALPHA again.']);
    const marks = page.document.querySelectorAll('mark[data-export-search-match="true"]');
    expect([...marks].map((mark) => mark.textContent)).toEqual(['alpha', 'ALPHA']);
    expect(marks[0].classList.contains('is-active')).toBe(true);
    expect(page.scrolled).toEqual([]);

    page.click(page.get('[data-export-search-next="true"]'));
    page.click(page.get('[data-export-search-next="true"]'));
    expect(status.textContent).toBe('1 of 2 matches');
    page.click(page.get('[data-export-search-prev="true"]'));
    expect(status.textContent).toBe('2 of 2 matches');
    expect(marks[1].classList.contains('is-active')).toBe(true);
    expect(page.scrolled.at(-1)).toBe(marks[1]);

    // Found only where the source says more than the rendering shows.
    page.type('secretword');
    expect(status.textContent).toBe('1 of 1 matches');
    expect(page.document.querySelectorAll('mark')).toHaveLength(0);

    page.type('</script>');
    expect(status.textContent).toBe('1 of 1 matches');
    expect(results.textContent).toBe('Line 22</script><p>closing tag</p>');

    page.type('nothing-like-this');
    expect(status.textContent).toBe('No matches in this document.');
    expect(results.textContent).toBe('Try a different word or phrase.');
    expect(page.get<HTMLButtonElement>('[data-export-search-next="true"]').disabled).toBe(true);

    page.type('alpha');
    page.click(page.get('[data-export-search-clear="true"]'));
    expect(page.document.querySelectorAll('mark')).toHaveLength(0);
    expect(page.get('.markdown-body').textContent).toContain('The word alpha and ALPHA again.');
    expect(results.hidden).toBe(true);
    expect(status.textContent).toBe('Type to highlight matches in this file.');
  });

  it('follows the reading position in the map and jumps to a heading', async () => {
    const page = await openPage();
    const links = [...page.document.querySelectorAll('[data-heading-link]')];
    const active = () => links.filter((link) => link.classList.contains('is-active')).map((link) => link.textContent);
    const [first, second] = [...page.document.querySelectorAll('[data-doc-heading="true"]')];
    first.getBoundingClientRect = () => ({ top: 300 }) as DOMRect;
    second.getBoundingClientRect = () => ({ top: 600 }) as DOMRect;
    page.dom.window.dispatchEvent(new page.dom.window.Event('scroll'));
    expect(active()).toEqual(['Getting Started']);
    first.getBoundingClientRect = () => ({ top: -400 }) as DOMRect;
    second.getBoundingClientRect = () => ({ top: 200 }) as DOMRect;
    page.dom.window.dispatchEvent(new page.dom.window.Event('scroll'));
    expect(active()).toEqual(['Getting Started']);
    second.getBoundingClientRect = () => ({ top: 180 }) as DOMRect;
    page.dom.window.dispatchEvent(new page.dom.window.Event('scroll'));
    expect(active()).toEqual(['Checklist']);

    page.click(links[0]);
    expect(active()).toEqual(['Getting Started']);
    expect(page.scrolled.at(-1)).toBe(first);
    expect(page.dom.window.location.hash).toBe(`#${first.getAttribute('data-heading-id')}`);
  });

  it('opens images and diagrams in a zoomable lightbox', async () => {
    const page = await openPage();
    const overlay = page.get('[data-lightbox-overlay="true"]');
    const level = page.get('[data-lightbox-zoom-level="true"]');
    const zoomIn = page.get<HTMLButtonElement>('[data-lightbox-zoom-in="true"]');
    const zoomOut = page.get<HTMLButtonElement>('[data-lightbox-zoom-out="true"]');

    page.key('Escape');
    expect(overlay.hidden).toBe(true);
    page.click(page.get('.markdown-body img'));
    expect(overlay.hidden).toBe(false);
    expect(overlay.querySelector('img')!.getAttribute('alt')).toBe('say "hi"');
    for (let step = 0; step < 14; step += 1) page.click(zoomIn);
    expect([level.textContent, zoomIn.disabled]).toEqual(['400%', true]);
    for (let step = 0; step < 14; step += 1) page.key('-');
    expect([level.textContent, zoomOut.disabled]).toEqual(['50%', true]);
    page.key('=');
    expect(level.textContent).toBe('75%');
    page.key('Escape');
    expect(overlay.hidden).toBe(true);
    expect(overlay.querySelector('img')).toBeNull();

    page.click(page.get('[data-flow-static-block="true"] .md-zoomable svg'));
    expect(overlay.hidden).toBe(false);
    expect(level.textContent).toBe('100%');
    expect(overlay.querySelector('.md-zoomable-hint')).toBeNull();
    expect(overlay.querySelector('[data-flow-static-counter="true"]')!.textContent).toBe('Step — / 3');
    page.click(overlay.querySelector('[data-flow-static-next="true"]')!);
    expect(overlay.querySelector('[data-flow-static-counter="true"]')!.textContent).toBe('Step 1 / 3');
    page.click(overlay);
    expect(overlay.hidden).toBe(true);
  });

  it('plays a flow step by step', async () => {
    const page = await openPage(DOCUMENT, true);
    const block = page.get('[data-flow-static-block="true"]');
    const counter = block.querySelector('[data-flow-static-counter="true"]')!;
    const play = block.querySelector('[data-flow-static-play="true"]')!;
    const activeNode = () => block.querySelector('.flow-svg-node--active')?.getAttribute('data-flow-node');
    expect(counter.textContent).toBe('Step — / 3');
    page.click(play);
    expect(play.getAttribute('aria-label')).toBe('Pause');
    vi.advanceTimersByTime(1500);
    expect([counter.textContent, activeNode()]).toEqual(['Step 1 / 3', 'A']);
    vi.advanceTimersByTime(3000);
    expect([counter.textContent, activeNode()]).toEqual(['Step 3 / 3', 'C']);
    expect(block.querySelectorAll('.flow-svg-node--done')).toHaveLength(2);
    expect(block.querySelectorAll('.flow-svg-edge--live')).toHaveLength(1);
    vi.advanceTimersByTime(1500);
    expect([counter.textContent, play.getAttribute('aria-label')]).toEqual(['Step — / 3', 'Play']);
    expect(block.querySelector('.flow-svg-node--active')).toBeNull();

    for (let step = 0; step < 4; step += 1) page.click(block.querySelector('[data-flow-static-next="true"]')!);
    expect(counter.textContent).toBe('Step 3 / 3');
    page.click(play);
    vi.advanceTimersByTime(1500);
    expect(counter.textContent).toBe('Step 1 / 3');
  });

  it('drops the playbar of a flow without a play order', async () => {
    const page = await openPage('```flow\n```\n');
    expect(page.document.querySelector('[data-flow-static-playbar="true"]')).toBeNull();
  });

  it('saves a copy of itself with the form fields as they stand', async () => {
    const page = await openPage(DOCUMENT, true);
    const fields = page.document.querySelectorAll<HTMLInputElement>('.markdown-body input[type="checkbox"]');
    fields[0].checked = true;
    fields[1].checked = false;
    page.get<HTMLTextAreaElement>('.markdown-body textarea').value = 'typed text';
    page.click(page.get('[data-export-save-state="true"]'));
    expect(page.saved).toHaveLength(1);
    const [copy] = page.saved;
    expect(copy.name).toBe('getting-started-saved.html');
    expect(copy.type).toBe('text/html');
    expect(copy.text.startsWith('<!doctype html>\n<html')).toBe(true);
    const saved = new DOMParser().parseFromString(copy.text, 'text/html');
    const boxes = saved.querySelectorAll('.markdown-body input[type="checkbox"]');
    expect([...boxes].map((box) => box.hasAttribute('checked'))).toEqual([true, false]);
    expect(saved.querySelector('.markdown-body textarea')!.textContent).toBe('typed text');
    expect(saved.querySelector('script')!.textContent).toContain('SOURCE_LINES');
    const status = page.get('[data-export-save-status="true"]');
    expect(status.textContent).toBe('Saved!');
    vi.advanceTimersByTime(2000);
    expect(status.textContent).toBe('');
  });
});
