import { describe, expect, test } from 'vitest';
import {
  dropDataUrlPayloads,
  expandBraceTags,
  preprocessMarkdown,
  renderBallotBoxes,
  wrapLinkDestinations,
} from './markdownPreprocess';

describe('wrapLinkDestinations', () => {
  test.each([
    ['[a](my notes.md)', '[a](<my notes.md>)'],
    ['![pic](img/my pic.png)', '![pic](<img/my pic.png>)'],
    ['[a](my notes.md "The \\"title\\"")', '[a](<my notes.md> "The \\"title\\"")'],
    ['[a](my\tnotes.md)', '[a](<my\tnotes.md>)'],
    ['[a](  my notes.md  )', '[a](<my notes.md>)'],
    // Left to the parser:
    ['[a](x (y).md)', '[a](x (y).md)'],
    ['[a](x.md "Title")', '[a](x.md "Title")'],
    ['[a]( x.md )', '[a]( x.md )'],
    ['[a](<my notes.md>)', '[a](<my notes.md>)'],
    ['[a]()', '[a]()'],
    ['[a](my notes\n.md)', '[a](my notes\n.md)'],
    ['[a](', '[a]('],
    ['`[a](my notes.md)`', '`[a](my notes.md)`'],
    ['```\n[a](my notes.md)\n```', '```\n[a](my notes.md)\n```'],
    ['[x](a b) `c` [y](d e)', '[x](<a b>) `c` [y](<d e>)'],
  ])('%j becomes %j', (source, expected) => {
    expect(wrapLinkDestinations(source)).toBe(expected);
  });
});

describe('expandBraceTags', () => {
  test.each([
    ['a{{br}}b', 'a<br>b'],
    ['{{ img src=a.png width=40 }}', '<img src=a.png width=40>'],
    ['{{BR}}', '<BR>'],
    ['{{textarea rows=3}}', '<textarea rows=3></textarea>'],
    ['{{note}}', '{{note}}'],
    ['{{}}', '{{}}'],
    ['{{br', '{{br'],
    ['{ {{hr}}', '{ <hr>'],
    ['`{{br}}` and ~~~\n{{br}}\n~~~', '`{{br}}` and ~~~\n{{br}}\n~~~'],
  ])('%j becomes %j', (source, expected) => {
    expect(expandBraceTags(source)).toBe(expected);
  });
});

describe('renderBallotBoxes', () => {
  const style = 'style="margin:0 4px 0 0;vertical-align:middle;accent-color:var(--accent)"';
  test.each([
    ['☐ todo', `<input type="checkbox" disabled ${style}> todo`],
    ['☒ done', `<input type="checkbox" checked disabled ${style}> done`],
    ['☑', `<input type="checkbox" checked disabled ${style}>`],
    ['`☐` ```☐```', '`☐` ```☐```'],
  ])('%j', (source, expected) => {
    expect(renderBallotBoxes(source)).toBe(expected);
  });
});

test('preprocessMarkdown applies all three', () => {
  expect(preprocessMarkdown('[a](b c.md){{br}}☐')).toMatch(/^\[a\]\(<b c\.md>\)<br><input type="checkbox" disabled /);
});

describe('dropDataUrlPayloads', () => {
  const payload = 'iVBORw0KGgo+/='.repeat(100);
  test.each([
    ['an inlined image', `![chart](data:image/png;base64,${payload})`, '![chart](data:image/png;base64,)'],
    ['a link, with a title', `[file](data:text/plain;base64,${payload} "t")`, '[file](data:text/plain;base64, "t")'],
    ['a short payload', '![a](data:image/png;base64,iVBOR)', '![a](data:image/png;base64,iVBOR)'],
    ['a code span', `\`![a](data:image/png;base64,${payload})\``, `\`![a](data:image/png;base64,${payload})\``],
    [
      'a fenced block',
      `\`\`\`\n![a](data:image/png;base64,${payload})\n\`\`\``,
      `\`\`\`\n![a](data:image/png;base64,${payload})\n\`\`\``,
    ],
    [
      'a payload that ends in another character',
      `![a](data:image/png;base64,${payload}*x)`,
      `![a](data:image/png;base64,${payload}*x)`,
    ],
  ])('%s', (_, text, expected) => {
    expect(dropDataUrlPayloads(text)).toBe(expected);
  });
});
