// The 5,000-line benchmark document: sections of headings, inline marks, lists, tables, code
// blocks and quotes, ending in "Last line." as line 5,000.
export const BENCH_LINES = 5000;

export function bigDocument(number) {
  const lines = [`# Render benchmark ${number}`, ''];
  for (let section = 1; lines.length < BENCH_LINES; section += 1) {
    lines.push(`## Section ${section}`, '');
    lines.push(`Paragraph with **bold**, _emphasis_, \`inline code\` and a [link](other.md#part-${section}).`, '');
    lines.push('- first item', '- second item with `code`', '- [x] a task', '- [ ] another task', '');
    lines.push('| Name | Value | Note |', '|------|------:|------|');
    for (let row = 0; row < 5; row += 1) lines.push(`| row ${row} | ${row * section} | text ${row} |`);
    lines.push('', '```js');
    for (let row = 0; row < 12; row += 1) lines.push(`const value${row} = compute(${row}, "text", [1, 2, 3]); // note`);
    lines.push('```', '', '```python');
    for (let row = 0; row < 6; row += 1) lines.push(`def f${row}(x):`, `    return x * ${row}  # comment`);
    lines.push('```', '', '> A quoted line of text for the section.', '');
    for (let row = 0; row < 4; row += 1) lines.push(`Plain line ${row} of section ${section} with some words in it.`);
    lines.push('');
  }
  // Whole sections only, then the closing line as line 5,000.
  const cut = lines.lastIndexOf('', BENCH_LINES - 2);
  return [...lines.slice(0, cut + 1), ...Array(BENCH_LINES - cut - 2).fill(''), 'Last line.'].join('\n');
}
