import { afterEach, expect, test, vi } from 'vitest';
import { installFakeHost, uninstallFakeHost } from '../../test/fakeHost';
import { OPENING_WOULD_RUN, openFileExternally, runQuestion } from './openFileExternally';

afterEach(() => {
  uninstallFakeHost();
  vi.restoreAllMocks();
});

function hostThatGuardsRunnableFiles() {
  return installFakeHost({
    open_markdown_file_externally: (args) => {
      if (String(args.path).endsWith('.sh') && args.confirmRun !== true)
        throw { error: OPENING_WOULD_RUN, status: 403 };
      return null;
    },
  });
}

test.each([
  ['a file that only opens', 'picture.png', false, [undefined]],
  ['a script, the user agrees', 'build.sh', true, [undefined, true]],
  ['a script, the user declines', 'build.sh', false, [undefined]],
])('%s', async (_name, path, answer, confirmRuns) => {
  const host = hostThatGuardsRunnableFiles();
  const confirm = vi.spyOn(window, 'confirm').mockReturnValue(answer);
  await openFileExternally('p1', path);
  expect(host.invoke.mock.calls.map(([, args]) => args.confirmRun)).toEqual(confirmRuns);
  expect(confirm.mock.calls).toEqual(path.endsWith('.sh') ? [[runQuestion(path)]] : []);
});

test('other failures reach the caller without a question', async () => {
  installFakeHost({
    open_markdown_file_externally: () => {
      throw { error: 'File not found', status: 404 };
    },
  });
  const confirm = vi.spyOn(window, 'confirm');
  await expect(openFileExternally('p1', 'gone.txt')).rejects.toThrow('File not found');
  expect(confirm).not.toHaveBeenCalled();
});
