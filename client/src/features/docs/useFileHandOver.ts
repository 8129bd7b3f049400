import { useCallback, useEffect, useState } from 'react';
import { invokeCommand } from '../../shared/bridge/api';
import { failureMessage } from '../../shared/bridge/failureMessage';
import { openFileExternally } from '../../shared/bridge/openFileExternally';

export type HandOverCommand = 'open_markdown_file_externally' | 'reveal_markdown_file';

/** Hands a project file to the desktop (its own program, or the file manager); the failure is kept to show. */
export function useFileHandOver(projectId: string, path: string) {
  const [openError, setOpenError] = useState<string | null>(null);
  useEffect(() => setOpenError(null), [path, projectId]);
  const handOver = useCallback(
    (command: HandOverCommand, target: string) => {
      setOpenError(null);
      const handed =
        command === 'open_markdown_file_externally'
          ? openFileExternally(projectId, target)
          : invokeCommand(command, { projectId, path: target });
      handed.catch((failure: unknown) => setOpenError(failureMessage(failure)));
    },
    [projectId],
  );
  const openProjectFile = useCallback(
    (target: string) => handOver('open_markdown_file_externally', target),
    [handOver],
  );
  return { openError, handOver, openProjectFile };
}
