import { expect, test } from 'vitest';
import { prettyJson, tokenizeJson } from './jsonCode';

test.each([
  ['  {"a":1,"b":[true]}  ', '{\n  "a": 1,\n  "b": [\n    true\n  ]\n}'],
  ['{not json}', '{not json}'],
])('prettyJson(%j)', (text, expected) => {
  expect(prettyJson(text)).toBe(expected);
});

test('tokenizeJson tells keys from strings, numbers and keywords', () => {
  expect(tokenizeJson('{"k\\"ey" : "v", "n": -1.5e3, "t": null}')).toEqual([
    { kind: 'plain', text: '{' },
    { kind: 'key', text: '"k\\"ey"' },
    { kind: 'plain', text: ' :' },
    { kind: 'plain', text: ' ' },
    { kind: 'string', text: '"v"' },
    { kind: 'plain', text: ', ' },
    { kind: 'key', text: '"n"' },
    { kind: 'plain', text: ':' },
    { kind: 'plain', text: ' ' },
    { kind: 'number', text: '-1.5e3' },
    { kind: 'plain', text: ', ' },
    { kind: 'key', text: '"t"' },
    { kind: 'plain', text: ':' },
    { kind: 'plain', text: ' ' },
    { kind: 'keyword', text: 'null' },
    { kind: 'plain', text: '}' },
  ]);
});
