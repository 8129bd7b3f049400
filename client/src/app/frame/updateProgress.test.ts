import { describe, expect, test } from 'vitest';
import { describeUpdateProgress, formatBytes } from './updateProgress';

describe('formatBytes', () => {
  test.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '2 KB'],
    [1048575, '1024 KB'],
    [1048576, '1.0 MB'],
    [1572864, '1.5 MB'],
  ])('%d bytes is %s', (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text);
  });
});

describe('describeUpdateProgress', () => {
  test.each([
    [{ downloaded: 512, total: null }, null, '512 B'],
    [{ downloaded: 512, total: 0 }, null, '512 B'],
    [{ downloaded: 1024, total: 4096 }, 25, '1 KB of 4 KB \u00b7 25%'],
    [{ downloaded: 5000, total: 4096 }, 100, '5 KB of 4 KB \u00b7 100%'],
    [{ downloaded: 1, total: 200 }, 1, '1 B of 200 B \u00b7 1%'],
  ])('downloading %o', (sizes, percent, detail) => {
    const description = describeUpdateProgress({ phase: 'downloading', version: '0.2.0', ...sizes });
    expect(description).toEqual({ icon: 'download', title: 'Downloading Vorlin 0.2.0', detail, percent });
  });

  test('installing and finished', () => {
    expect(describeUpdateProgress({ phase: 'installing', version: '0.2.0' })).toEqual({
      icon: 'spinner',
      title: 'Installing Vorlin 0.2.0',
      detail: 'This can take a moment. Keep the app open.',
      percent: null,
    });
    expect(describeUpdateProgress({ phase: 'finished', version: '0.2.0', ok: true })).toEqual({
      icon: 'done',
      title: 'Vorlin 0.2.0 is installed',
      detail: 'Restart the app to use it.',
      percent: 100,
    });
  });
});
