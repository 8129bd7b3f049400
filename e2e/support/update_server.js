// A loopback HTTPS release server for the updater: its own CA and server certificate, a
// minisign key pair and a signed stand-in package, all made here for one test file.
import { execFile } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { chmod, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import https from 'node:https';
import path from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
const scratch = process.env.VORLIN_E2E_TMP;

async function makeCertificates(dir) {
  const file = (name) => path.join(dir, name);
  await run('openssl', [
    'req',
    '-x509',
    '-newkey',
    'rsa:2048',
    '-nodes',
    '-days',
    '2',
    '-subj',
    '/CN=Vorlin test CA',
    '-keyout',
    file('ca.key'),
    '-out',
    file('ca.pem'),
  ]);
  await run('openssl', [
    'req',
    '-newkey',
    'rsa:2048',
    '-nodes',
    '-subj',
    '/CN=127.0.0.1',
    '-keyout',
    file('server.key'),
    '-out',
    file('server.csr'),
  ]);
  await writeFile(file('server.ext'), 'subjectAltName=IP:127.0.0.1,DNS:localhost\n');
  await run('openssl', [
    'x509',
    '-req',
    '-in',
    file('server.csr'),
    '-CA',
    file('ca.pem'),
    '-CAkey',
    file('ca.key'),
    '-CAcreateserial',
    '-days',
    '2',
    '-extfile',
    file('server.ext'),
    '-out',
    file('server.pem'),
  ]);
}

export const RELEASE_VERSION = '0.2.0';
export const PACKAGE_NAME = `vorlin_${RELEASE_VERSION}_amd64.deb`;

export class UpdateServer {
  static async start() {
    const server = new UpdateServer(await mkdtemp(path.join(scratch, 'updates-')));
    await server.prepare();
    return server;
  }

  constructor(dir) {
    this.dir = dir;
    this.requests = [];
    this.tampered = false;
    this.manifestGate = null;
    this.manifestMode = 'release';
  }

  async prepare() {
    const file = (name) => path.join(this.dir, name);
    await makeCertificates(this.dir);
    await run('minisign', ['-G', '-W', '-p', file('release.pub'), '-s', file('release.key')]);
    // A stand-in package large enough to arrive in many chunks.
    this.package = randomBytes(384 * 1024);
    await writeFile(file(PACKAGE_NAME), this.package);
    await run('minisign', [
      '-S',
      '-s',
      file('release.key'),
      '-m',
      file(PACKAGE_NAME),
      '-t',
      `version:${RELEASE_VERSION} file:${PACKAGE_NAME}`,
    ]);
    this.signature = (await readFile(file(`${PACKAGE_NAME}.minisig`))).toString('base64');
    this.pubkey = (await readFile(file('release.pub'))).toString('base64');

    this.installerLog = file('installer.log');
    this.installed = file('installed.deb');
    this.installer = file('installer.sh');
    await writeFile(
      this.installer,
      `#!/bin/sh\ncp "$1" '${this.installed}'\nprintf '%s\\n' "$*" >> '${this.installerLog}'\n`,
    );
    await chmod(this.installer, 0o755);
    this.dialogLog = file('dialogs.jsonl');

    this.https = https.createServer(
      {
        key: await readFile(file('server.key')),
        cert: await readFile(file('server.pem')),
      },
      (request, response) => this.answer(request, response),
    );
    await new Promise((resolve) => this.https.listen(0, '127.0.0.1', resolve));
    this.base = `https://127.0.0.1:${this.https.address().port}/vorlin/`;
  }

  async answer(request, response) {
    this.requests.push(request.url);
    if (request.url === '/vorlin/latest.json') {
      await this.manifestGate;
      if (this.manifestMode === 'oversized') {
        response.writeHead(200, { 'Content-Type': 'application/json' });
        response.end(`{"version": "9.0.0", "notes": "${'x'.repeat(2 * 1024 * 1024)}"}`);
        return;
      }
      if (this.manifestMode === 'redirect-to-http') {
        response.writeHead(302, { Location: `http://127.0.0.1:${this.https.address().port}/vorlin/latest.json` });
        response.end();
        return;
      }
      response.writeHead(200, { 'Content-Type': 'application/json' });
      response.end(
        JSON.stringify({
          version: RELEASE_VERSION,
          notes: 'Faster search. <b>not markup</b>',
          pub_date: '2026-12-01T00:00:00Z',
          platforms: { 'linux-x86_64': { url: `${this.base}${PACKAGE_NAME}?channel=test`, signature: this.signature } },
        }),
      );
      return;
    }
    if (request.url.startsWith(`/vorlin/${PACKAGE_NAME}`)) {
      const body = Buffer.from(this.package);
      if (this.tampered) body[body.length >> 1] ^= 0xff;
      response.writeHead(200, {
        'Content-Type': 'application/vnd.debian.binary-package',
        'Content-Length': body.length,
      });
      // Slowly enough that the page shows the download under way.
      const step = 16 * 1024;
      for (let at = 0; at < body.length; at += step) {
        response.write(body.subarray(at, at + step));
        await new Promise((resolve) => setTimeout(resolve, 60));
      }
      response.end();
      return;
    }
    response.writeHead(404);
    response.end();
  }

  // Holds the manifest's answer until the returned function is called.
  holdManifest() {
    let release;
    this.manifestGate = new Promise((resolve) => (release = resolve));
    return () => {
      this.manifestGate = null;
      release();
    };
  }

  // The program's environment: the test endpoint, key, CA, installer and dialog answers.
  env(answers) {
    return {
      VORLIN_UPDATE_ENDPOINT: `${this.base}latest.json`,
      VORLIN_UPDATE_PUBKEY: this.pubkey,
      VORLIN_UPDATE_CA: path.join(this.dir, 'ca.pem'),
      VORLIN_UPDATE_INSTALLER: this.installer,
      VORLIN_TEST_UPDATE_DIALOGS: this.dialogLog,
      VORLIN_TEST_UPDATE_ANSWERS: answers.join(','),
    };
  }

  async dialogs() {
    const text = await readFile(this.dialogLog, 'utf8').catch(() => '');
    return text
      .split('\n')
      .filter(Boolean)
      .map((line) => JSON.parse(line));
  }

  async installerRuns() {
    const text = await readFile(this.installerLog, 'utf8').catch(() => '');
    return text.split('\n').filter(Boolean);
  }

  async reset() {
    this.requests = [];
    this.tampered = false;
    this.manifestMode = 'release';
    await writeFile(this.dialogLog, '');
    await writeFile(this.installerLog, '');
  }

  async stop() {
    this.https.closeAllConnections();
    await new Promise((resolve) => this.https.close(resolve));
  }
}
