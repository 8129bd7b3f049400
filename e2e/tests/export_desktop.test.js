// Saving and printing exports in the real program: the save dialog and the printer are answered
// by the test (--automation only), everything else is the program's own.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, readdir, readFile, stat, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { Program, sleep, waitFor } from '../support/program.js';
import { exportProfile } from '../support/export_profile.js';
import { visibleWindowTitled, visibleWindows, windowTitle } from '../support/x11.js';
import { requestWindowClose } from '../support/x11_close.js';

const run = promisify(execFile);
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

// A page as the export builder hands it over (its own script in the head); the script reports
// what the window lets it do into the page's own text, so the printed PDF shows it. A script in
// the body is the document's and does not run.
const printedPage = (marker) => `<!doctype html>
<html><head><meta charset="utf-8"><title>Guide</title>
<style>body { font: 16px sans-serif; } h1 { color: #203060; }</style>
<script>
document.addEventListener('DOMContentLoaded', () => {
  const opened = window.open('vorlin://localhost/');
  document.getElementById('probe').textContent +=
    'host ' + ('__VORLIN_HOST__' in window ? 'present' : 'absent') + ', popup ' + (opened === null ? 'refused' : 'opened');
  // Leaving the page must not happen: the print shows this page, not the application.
  location.href = 'vorlin://localhost/';
});
</script></head>
<body><h1>Installing the widget</h1><p>${marker} caf\u00e9 \u2014 opening step.</p>
<p id="probe"></p>
<script>document.getElementById('probe').textContent = 'body script ran, ';</script>
</body></html>`;

const fileExists = (file) =>
  stat(file).then(
    () => true,
    () => false,
  );

const printWindow = (program, title) =>
  waitFor(() => visibleWindowTitled(program.pid, title), { what: `the window "${title}"` });

const windowGone = (program, id) =>
  waitFor(async () => !(await visibleWindows(program.pid)).includes(id), {
    what: 'the print window to close',
  });

describe('with the save dialog answered by a path and printing to a PDF file', () => {
  let program;
  let work;
  let saved;
  let pdf;
  before(async () => {
    let profile;
    ({ profile, work, saved, pdf } = await exportProfile({ save: 'chosen name.html', pdf: 'printed.pdf' }));
    program = await Program.start(profile);
  });
  after(async () => {
    await program?.stop();
  });

  test('save_export_html writes exactly the page given and answers its path', async () => {
    await writeFile(saved, 'an older export that is longer than the new one');
    const html = '<!doctype html><meta charset="utf-8"><p>caf\u00e9 \u2014 \u{1F600}</p>\n';
    const answer = await program.invoke('save_export_html', { fileName: 'guide.html', html });
    assert.deepEqual(answer, { ok: true, value: { path: saved } });
    assert.equal(await readFile(saved, 'utf8'), html);
    assert.deepEqual(await readdir(work), ['chosen name.html']);
  });

  test('print_export_html opens a print window that prints the page to a PDF', async () => {
    const answer = await program.invoke('print_export_html', {
      title: 'Guide',
      html: printedPage('Printed-marker-7431'),
    });
    assert.deepEqual(answer, { ok: true, value: null });
    const id = await printWindow(program, 'Guide \u2014 Print');

    await waitFor(
      async () =>
        (await fileExists(pdf)) &&
        (await stat(pdf)).size > 0 &&
        (await run('pdftotext', [pdf, '-'])).stdout.includes('Printed-marker-7431'),
      { what: 'the printed PDF' },
    );
    const { stdout: text } = await run('pdftotext', [pdf, '-']);
    assert.match(text, /Installing the widget/);
    assert.match(text, /caf\u00e9 \u2014 opening step/);
    assert.match(text, /host absent, popup refused/);
    assert.doesNotMatch(text, /body script ran/);

    await mkdir(artifacts, { recursive: true });
    await run('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', pdf, path.join(artifacts, 'export-print')]);

    // Only the main window and the print window: no popup opened.
    assert.equal((await visibleWindows(program.pid)).length, 2);
    await requestWindowClose(id);
    await windowGone(program, id);
    // The main window carries on.
    assert.deepEqual(await program.invoke('list_projects', {}).then((r) => r.ok), true);
  });

  test('a missing or mistyped argument is refused before any dialog or window', async () => {
    const refused = await program.invoke('print_export_html', { title: 'Guide' });
    assert.equal(refused.ok, false);
    const mistyped = await program.invoke('save_export_html', { fileName: 3, html: 'x' });
    assert.equal(mistyped.ok, false);
    const titles = await Promise.all((await visibleWindows(program.pid)).map(windowTitle));
    assert.deepEqual(titles, ['Vorlin']);
  });
});

describe('with the save dialog cancelled and a long print delay', () => {
  let program;
  let work;
  let pdf;
  before(async () => {
    let profile;
    ({ profile, work, pdf } = await exportProfile({ pdf: 'never.pdf', printDelayMs: 4000 }));
    program = await Program.start(profile);
  });
  after(async () => {
    await program?.stop();
  });

  test('cancelling the save dialog answers a null path and changes nothing on disk', async () => {
    await writeFile(path.join(work, 'guide.html'), 'kept');
    const answer = await program.invoke('save_export_html', {
      fileName: 'guide.html',
      html: '<p>new</p>',
    });
    assert.deepEqual(answer, { ok: true, value: { path: null } });
    assert.deepEqual(await readdir(work), ['guide.html']);
    assert.equal(await readFile(path.join(work, 'guide.html'), 'utf8'), 'kept');
  });

  test('a print window closed before the delay ends prints nothing', async () => {
    const answer = await program.invoke('print_export_html', {
      title: 'Closed early',
      html: printedPage('never printed'),
    });
    assert.deepEqual(answer, { ok: true, value: null });
    const id = await printWindow(program, 'Closed early \u2014 Print');
    await requestWindowClose(id);
    await windowGone(program, id);
    await sleep(5000);
    assert.equal(await fileExists(pdf), false);
  });
});
