// The text area holds "\n" line breaks only; a document written with "\r\n" is saved with them
// again, so that an edit never rewrites every line of the file.
export interface EditableText {
  text: string;
  crlf: boolean;
}

export function editableText(content: string): EditableText {
  if (!content.includes('\r')) return { text: content, crlf: false };
  return { text: content.replace(/\r\n?/g, '\n'), crlf: content.includes('\r\n') };
}

export function savedText(text: string, crlf: boolean): string {
  return crlf ? text.replace(/\r?\n/g, '\r\n') : text;
}
