// A stand-in for the desktop's default web and mail handler: it records each address it is
// asked to open, so tests can see what the program handed to the desktop.
import { chmod, mkdir, readFile, writeFile } from 'node:fs/promises';
import path from 'node:path';

export async function installDefaultHandler(profile, schemes = ['http', 'https', 'mailto']) {
  const log = path.join(profile.root, 'opened-addresses.txt');
  const script = path.join(profile.root, 'default-handler.sh');
  await writeFile(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  await chmod(script, 0o755);

  const applications = path.join(profile.env.XDG_DATA_HOME, 'applications');
  await mkdir(applications, { recursive: true });
  const types = schemes.map((scheme) => `x-scheme-handler/${scheme}`);
  await writeFile(
    path.join(applications, 'e2e-default-handler.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=E2E default handler',
      `Exec=${script} %u`,
      'NoDisplay=true',
      `MimeType=${types.join(';')};`,
      '',
    ].join('\n'),
  );
  await mkdir(profile.env.XDG_CONFIG_HOME, { recursive: true });
  await writeFile(
    path.join(profile.env.XDG_CONFIG_HOME, 'mimeapps.list'),
    ['[Default Applications]', ...types.map((type) => `${type}=e2e-default-handler.desktop`), ''].join('\n'),
  );
  return {
    async opened() {
      const text = await readFile(log, 'utf8').catch(() => '');
      return text.split('\n').filter(Boolean);
    },
  };
}
