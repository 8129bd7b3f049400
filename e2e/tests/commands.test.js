import assert from 'node:assert/strict';
import { mkdtemp, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { Program } from '../support/program.js';

let program;
before(async () => {
  program = await Program.start();
});
after(async () => {
  await program?.stop();
});

test('set_unsaved_changes with {"unsaved": true} resolves null', async () => {
  assert.deepEqual(await program.invoke('set_unsaved_changes', { unsaved: true }), {
    ok: true,
    value: null,
  });
});

for (const [label, args] of [
  ['no argument object', undefined],
  ['an empty object', {}],
  ['the text "true"', { unsaved: 'true' }],
  ['a snake_case twin of another key', { un_saved: true }],
]) {
  test(`set_unsaved_changes with ${label} is rejected with a text naming the key`, async () => {
    const answer = await program.invoke('set_unsaved_changes', args);
    assert.equal(answer.ok, false);
    assert.equal(typeof answer.error, 'string');
    assert.match(answer.error, /`unsaved`/);
    assert.match(answer.error, /set_unsaved_changes/);
  });
}

for (const name of ['no_such_command', 'List_projects', 'list-projects', 'set_unsaved_changes ']) {
  test(`"${name}" is rejected as not found`, async () => {
    assert.deepEqual(await program.invoke(name, {}), {
      ok: false,
      error: `Command ${name} not found`,
    });
  });
}

for (const name of [
  'plugin:dialog|message',
  'plugin:dialog|save',
  'plugin:window|set_title',
  'plugin:window|close',
  'plugin:updater|check',
]) {
  test(`"${name}" is refused by the permission table`, async () => {
    assert.deepEqual(await program.invoke(name, {}), {
      ok: false,
      error: `Command ${name} not allowed by ACL`,
    });
  });
}

test('an unknown built-in command is rejected as not found', async () => {
  assert.deepEqual(await program.invoke('plugin:shell|execute', {}), {
    ok: false,
    error: 'Command plugin:shell|execute not found',
  });
});

test('listen and unlisten are granted; listen answers a subscription id', async () => {
  const listened = await program.invoke('plugin:event|listen', { event: 'docs-changed' });
  assert.equal(listened.ok, true);
  assert.equal(typeof listened.value, 'number');
  assert.deepEqual(await program.invoke('plugin:event|unlisten', { event: 'docs-changed', eventId: listened.value }), {
    ok: true,
    value: null,
  });
});

test('the bridge subscribes to events and drag and drop, and builds scheme addresses', async () => {
  const result = await program.driver.executeAsyncScript(`
    const done = arguments[0];
    const host = window.__VORLIN_HOST__;
    Promise.all([host.listen('menu-action', () => {}), host.onDragDrop(() => {})])
      .then(([unlisten, undrop]) => {
        const kinds = [typeof unlisten, typeof undrop];
        unlisten();
        undrop();
        unlisten();
        done({ kinds, url: host.convertFileSrc('p1/img/a b.png', 'project-asset'),
               frozen: Object.isFrozen(host) });
      }, (error) => done({ error: String(error) }));`);
  assert.deepEqual(result, {
    kinds: ['function', 'function'],
    url: 'project-asset://localhost/p1%2Fimg%2Fa%20b.png',
    frozen: true,
  });
});

test('a large reply crosses as a ticket that the bridge redeems a piece at a time, each once', async () => {
  const folder = await mkdtemp(path.join(process.env.VORLIN_E2E_TMP ?? tmpdir(), 'held-reply-'));
  // Over one piece, with characters of several bytes wherever a piece may end.
  const text = `# Large\n\n${'A line — of text, café 文書.\n'.repeat(60000)}`;
  await writeFile(path.join(folder, 'large.md'), text);
  const created = await program.invoke('create_project', { input: { name: 'Held reply', folderPath: folder } });
  assert.equal(created.ok, true, JSON.stringify(created.error));

  const read = await program.invoke('read_markdown_file', { path: 'large.md' });
  assert.equal(read.ok, true, JSON.stringify(read.error));
  assert.equal(read.value.content, text);

  const outcome = await program.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const held = 'application/vnd.vorlin.held-reply';
    const ask = (accept) => fetch('ipc://localhost/read_markdown_file', {
      method: 'POST',
      body: JSON.stringify({ path: 'large.md' }),
      headers: accept ? { Accept: accept } : {},
    });
    const post = (message) => window.webkit.messageHandlers.vorlinReply.postMessage(message).then(
      (reply) => reply,
      (error) => 'refused: ' + String(error && error.message ? error.message : error));
    (async () => {
      const plain = await ask(null);
      const ticketed = await ask(held + ', application/json');
      const ticket = await ticketed.text();
      const first = await post({ ticket, offset: 0 });
      const again = await post({ ticket, offset: 0 });
      const parts = [first.text];
      const offsets = [];
      let next = first.next;
      while (typeof next === 'number') {
        offsets.push(next);
        const piece = await post({ ticket, offset: next });
        parts.push(piece.text);
        next = piece.next;
      }
      return {
        plain: [plain.headers.get('Content-Type'), JSON.parse(await plain.text()).content],
        ticketed: [ticketed.status, ticketed.headers.get('Content-Type'), ticket.length],
        content: JSON.parse(parts.join('')).content,
        offsets,
        last: next,
        again,
        afterTheLast: await post({ ticket, offset: offsets[offsets.length - 1] }),
        forged: await post({ ticket: '0'.repeat(32), offset: 0 }),
        unformed: await post(ticket),
      };
    })().then(done, (error) => done({ error: String(error) }));`);
  assert.deepEqual(outcome.plain, ['application/json', text]);
  assert.deepEqual(outcome.ticketed, [200, 'application/vnd.vorlin.held-reply', 32]);
  assert.equal(outcome.content, text);
  assert.ok(outcome.offsets.length >= 1, JSON.stringify(outcome.offsets));
  assert.equal(outcome.last, null);
  assert.match(String(outcome.again), /^refused: .*not held/);
  assert.match(String(outcome.afterTheLast), /^refused: .*not held/);
  assert.match(String(outcome.forged), /^refused: .*not held/);
  assert.match(String(outcome.unformed), /^refused: .*refused/);
});
