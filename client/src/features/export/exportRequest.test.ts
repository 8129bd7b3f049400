import { describe, expect, it } from 'vitest';
import { currentExportOptions, NO_DOCUMENT_MESSAGE, NOT_LOADED_MESSAGE } from './exportRequest';

describe('currentExportOptions', () => {
  it.each([
    [{ path: '', content: '# A' }, NO_DOCUMENT_MESSAGE],
    [{ path: 'a.md', content: ' \n\t' }, NOT_LOADED_MESSAGE],
  ])('refuses %o', (source, message) => {
    expect(() => currentExportOptions(source)).toThrow(message);
  });

  it.each([
    ['notes/Guide.md', 'Guide.md', 'Guide', 'notes-guide.html'],
    ['notes/README.MD', 'README.MD', 'README', 'notes-readme.html'],
    ['notes/.md', '.md', 'notes/', 'notes.html'],
  ])('names %s after its file', (path, fileName, title, filename) => {
    const options = currentExportOptions({ path, content: '# A', fileName, activeProjectId: 'p1', projectRoot: '/w' });
    expect(options).toMatchObject({ title, filename, filePath: path, activeProjectId: 'p1', projectRoot: '/w' });
    expect(Number.isNaN(Date.parse(options.exportedAt!))).toBe(false);
  });
});
