import { describe, expect, test } from 'vitest';
import { CodeRefScan, findCodeRefs } from '../codeviewer/codeRefs';
import { extractHeadings, HeadingScan } from './headings/headings';
import { CHUNK_CHARS, MarkdownSplit, splitMarkdownChunks } from './chunks/markdownChunks';

const filler = (n: number) => `Paragraph ${n} with \`src/file${n % 7}.ts:${n}\` and **bold** words.`.repeat(3);
const sections = (count: number, heading: (n: number) => string) =>
  Array.from({ length: count }, (_, n) => `${heading(n)}\n\n${filler(n)}\n`).join('\n');

// Each long enough to be cut into many chunks and scanned in many steps.
const DOCUMENTS: Array<[string, string]> = [
  ['duplicate headings', sections(300, (n) => (n % 3 === 0 ? '## Setup' : `### Step ${n % 5}`))],
  ['setext headings', sections(200, (n) => (n % 2 ? `Title ${n % 4}\n===` : `Sub\n---`))],
  [
    'headings and references inside fences',
    sections(200, (n) => (n % 4 === 0 ? '```\n# Not a heading\n`not/a/ref.ts`\n~~~\n## After' : `# Part ${n % 9}`)),
  ],
  ['CRLF line ends', sections(200, (n) => `## Part ${n % 6}`).replace(/\n/g, '\r\n')],
  [
    'reference definitions anywhere',
    `${sections(200, (n) => `## Part ${n} [a link][ref${n % 3}]`)}\n[ref0]: a.md\n[ref1]: b.md\n\n[^n]: note`,
  ],
  [
    'a huge paragraph line between headings',
    `# Top\n\n${'word '.repeat(40_000)}\n\n## Top\n\n${sections(150, () => '# Top')}`,
  ],
  ['a text without a final line end', sections(250, (n) => `#### Deep ${n}`).trimEnd()],
];

describe('incremental headings, split and references equal the whole', () => {
  test.each(DOCUMENTS)('%s', (_name, markdown) => {
    expect(markdown.length).toBeGreaterThan(8 * CHUNK_CHARS);
    const whole = extractHeadings(markdown);
    expect(whole.length).toBeGreaterThan(10);

    for (const step of [1, 7, 500]) {
      const scan = new HeadingScan(markdown);
      for (let lines = step; !scan.scanTo(lines); lines += step);
      expect(scan.headings).toEqual(whole);
    }
    // Each heading's id from a scan that has read no further than that heading.
    const lazy = new HeadingScan(markdown);
    expect(whole.map((heading) => lazy.idAt(heading.line))).toEqual(whole.map((heading) => heading.id));

    const chunks = splitMarkdownChunks(markdown);
    expect(chunks.length).toBeGreaterThan(4);
    const split = new MarkdownSplit(markdown);
    for (let count = 1; !split.advance(count); count += 1) {
      // The first chunks, before the rest is read, are those of the whole.
      expect(split.firstChunks()).toEqual(chunks.slice(0, split.count));
    }
    expect(split.result()).toEqual(chunks);

    const refs = new CodeRefScan(markdown);
    // Deadlines already past: one batch of lines per call.
    let calls = 1;
    while (!refs.advance(0)) calls += 1;
    expect(calls).toBeGreaterThan(1);
    expect(refs.refs()).toEqual(findCodeRefs(markdown));
  });

  test('a definition-like line in a code block counts for the first chunks only until the rest is read', () => {
    const markdown = `See [ref] here.\n\n${sections(200, (n) => `## Part ${n}`)}\n\`\`\`\n[ref]: fenced.md\n\`\`\`\n`;
    const split = new MarkdownSplit(markdown);
    split.advance(1);
    expect(split.firstChunks()[0].text).toContain('[ref]: fenced.md');
    expect(split.result()[0].text).not.toContain('[ref]: fenced.md');
  });
});
