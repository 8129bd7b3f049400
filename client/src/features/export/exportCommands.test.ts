import { describe, expect, it } from 'vitest';
import { installFakeHost } from '../../test/fakeHost';
import { printExportHtml, saveExportHtml } from './exportCommands';

describe('export commands', () => {
  it('saves with the suggested name and answers where the file went, or null', async () => {
    const host = installFakeHost({ save_export_html: () => ({ path: '/home/u/guide.html' }) });
    await expect(saveExportHtml('guide.html', '<p>x</p>')).resolves.toEqual({ path: '/home/u/guide.html' });
    expect(host.invoke).toHaveBeenCalledWith('save_export_html', { fileName: 'guide.html', html: '<p>x</p>' });

    host.handle('save_export_html', () => ({ path: null }));
    await expect(saveExportHtml('guide.html', '')).resolves.toEqual({ path: null });
  });

  it('prints with the title and passes a failure on as its message', async () => {
    const host = installFakeHost({ print_export_html: () => null });
    await expect(printExportHtml('Guide', '<p>x</p>')).resolves.toBeUndefined();
    expect(host.invoke).toHaveBeenCalledWith('print_export_html', { title: 'Guide', html: '<p>x</p>' });

    host.handle('print_export_html', () => {
      throw { error: 'Preview lock poisoned', status: 500 };
    });
    await expect(printExportHtml('Guide', '')).rejects.toThrow('Preview lock poisoned');
  });

  it('is refused outside the desktop program', async () => {
    await expect(saveExportHtml('a.html', '')).rejects.toThrow('Only available in the desktop app');
  });
});
