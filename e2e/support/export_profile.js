// A fresh profile whose save and print dialogs the program answers itself (test hooks read only
// with --automation), with an empty folder for what it writes.
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { freshProfile } from './program.js';

// save: the file name chosen in that folder, null to cancel; pdf: the file printed to, if any.
export async function exportProfile({ save = null, pdf = null, printDelayMs } = {}) {
  const profile = await freshProfile();
  const work = path.join(profile.root, 'exports');
  await mkdir(work, { recursive: true });
  const saved = save === null ? null : path.join(work, save);
  const printed = pdf === null ? null : path.join(work, pdf);
  profile.env.VORLIN_TEST_SAVE_PATH = saved ?? '';
  if (printed !== null) profile.env.VORLIN_TEST_PRINT_PDF = printed;
  if (printDelayMs !== undefined) profile.env.VORLIN_TEST_PRINT_DELAY_MS = String(printDelayMs);
  return { profile, work, saved, pdf: printed };
}
