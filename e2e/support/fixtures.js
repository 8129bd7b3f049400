// Project folders on disk for the backend tests, and registering them from the page.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import path from 'node:path';
import zlib from 'node:zlib';

const scratch = process.env.VORLIN_E2E_TMP;

// A fresh folder holding the given files: {"relative/path": text or Buffer}.
export async function projectFolder(files = {}) {
  const root = await mkdtemp(path.join(scratch, 'project-'));
  for (const [relative, content] of Object.entries(files)) {
    const file = path.join(root, relative);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, content);
  }
  return root;
}

// Registers the folder through create_project in the page and answers the stored record.
export async function createProject(program, name, folderPath) {
  const answer = await program.invoke('create_project', { input: { name, folderPath } });
  assert.equal(answer.ok, true, JSON.stringify(answer));
  return answer.value.project;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

// A valid RGB PNG of the given size, so a decoded image's natural size can be checked.
export function png(width, height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bit depth
  header[9] = 2; // colour type: RGB
  const row = Buffer.concat([Buffer.from([0]), Buffer.alloc(width * 3, 0x80)]);
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(pixels)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The keys of a command's answer (and of its first item, for an array member), in the order the
// page received them: read in the page, as WebDriver does not keep an object's key order.
export async function answerKeysInPage(program, command, args, member) {
  return program.driver.executeAsyncScript(
    `const [command, args, member, done] = arguments;
     window.__VORLIN_HOST__.invoke(command, args).then((value) => {
       const keys = Object.keys(value);
       done(member ? [keys, Object.keys(value[member][0])] : keys);
     }, (error) => done(String(error)));`,
    command,
    args,
    member ?? null,
  );
}

// Every theme as [id, the label the theme picker shows].
export const THEMES = [
  ['dark', 'Night'],
  ['light', 'Paper'],
  ['vintage', 'Vintage'],
  ['mediterranean', 'Aegean'],
];
