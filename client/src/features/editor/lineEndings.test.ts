import { editableText, savedText } from './lineEndings';

describe('line endings', () => {
  test.each([
    ['"\\n" only', 'a\nb\n', 'a\nb\n', false],
    ['"\\r\\n"', 'a\r\nb\r\n', 'a\nb\n', true],
    ['"\\r\\n" without a final line break', 'a\r\n\r\nb', 'a\n\nb', true],
    ['mixed, written back with "\\r\\n"', 'a\r\nb\nc', 'a\nb\nc', true],
    ['a lone "\\r", as the text area reads it', 'a\rb', 'a\nb', false],
    ['empty', '', '', false],
  ])('%s', (_, content, text, crlf) => {
    expect(editableText(content)).toEqual({ text, crlf });
    const saved = savedText(`${text}x`, crlf);
    expect(saved).toBe(crlf ? `${text.replace(/\n/g, '\r\n')}x` : `${text}x`);
  });

  test('a "\\r\\n" document saved without edits is the same bytes', () => {
    const content = '# Title\r\n\r\nText.\r\n';
    const { text, crlf } = editableText(content);
    expect(savedText(text, crlf)).toBe(content);
  });
});
