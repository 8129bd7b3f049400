import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import webdriver from 'selenium-webdriver';
import { installDefaultHandler } from '../support/default_handler.js';
import { startLoopbackServer } from '../support/loopback_server.js';
import { freshProfile, Program, waitFor } from '../support/program.js';

let program;
let handler;
let server;
let origin;
let served;

before(async () => {
  server = await startLoopbackServer();
  ({ origin, served } = server);

  const profile = await freshProfile();
  handler = await installDefaultHandler(profile);
  program = await Program.start(profile);
});
after(async () => {
  await program?.stop();
  server?.close();
});

// Runs the script with `report(value)` in scope and collects the page's CSP violations.
const inPage = (body) =>
  program.driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    const violations = [];
    document.addEventListener('securitypolicyviolation',
      (event) => violations.push(event.violatedDirective));
    const report = (value) => done({ value, violations });
    ${body}`);

test('an inline script in a served page does not run', async () => {
  const { value, violations } = await inPage(`
    const script = document.createElement('script');
    script.textContent = 'window.__inlineScriptRan = true;';
    document.head.append(script);
    const ran = window.__inlineScriptRan === true;
    // The refusal is reported as a policy violation; wait for it.
    const wait = () => violations.length ? report(ran) : setTimeout(wait, 20);
    wait();`);
  assert.equal(value, false);
  assert.ok(
    violations.some((directive) => directive.startsWith('script-src')),
    violations,
  );
});

test('a request to a foreign origin is refused', async () => {
  const { value, violations } = await inPage(`
    fetch(${JSON.stringify(origin)} + '/fetched').then(
      (response) => report('answered ' + response.status),
      (error) => report('refused: ' + error.name));`);
  assert.equal(value, 'refused: TypeError');
  assert.ok(violations.includes('connect-src'), violations);
  assert.deepEqual(served, []);
});

test('web links the user follows open in the default handler, the view stays', async () => {
  await program.driver.executeScript(
    `
    const link = document.createElement('a');
    link.id = 'external-link';
    link.href = arguments[0] + '/followed';
    link.target = '_blank';
    link.textContent = 'external';
    document.body.prepend(link);`,
    origin,
  );
  await program.driver.findElement(webdriver.By.id('external-link')).click();
  assert.deepEqual(
    await waitFor(() => handler.opened().then((list) => list.length && list), { what: 'the default handler' }),
    [`${origin}/followed`],
  );
  assert.match(await program.driver.getCurrentUrl(), /^vorlin:\/\/localhost\//);
  assert.deepEqual(served, []);
});

test('nothing else loads in the main view', async () => {
  for (const target of [`${origin}/scripted`, 'file:///etc/hostname', 'data:text/html,<p>x</p>']) {
    await program.driver.executeScript('location.href = arguments[0]', target);
  }
  // A followed link is decided after the navigations above; once it reached the handler they
  // have been decided as well.
  await program.driver.executeScript(`
    const link = document.createElement('a');
    link.id = 'mail-link';
    link.href = 'mailto:someone@example.com';
    link.textContent = 'mail';
    document.body.prepend(link);`);
  await program.driver.findElement(webdriver.By.id('mail-link')).click();
  await waitFor(() => handler.opened().then((list) => list.includes('mailto:someone@example.com')), {
    what: 'the mail link',
  });
  assert.match(await program.driver.getCurrentUrl(), /^vorlin:\/\/localhost\//);
  assert.deepEqual(served, []);
  assert.deepEqual(await handler.opened(), [`${origin}/followed`, 'mailto:someone@example.com']);
});

test('a frame put into the main view loads no document', async () => {
  const { value, violations } = await inPage(`
    const app = document.createElement('iframe');
    app.src = 'vorlin://localhost/index.html';
    const inline = document.createElement('iframe');
    inline.srcdoc = '<p>Framed-marker-5150</p>';
    document.body.append(app, inline);
    setTimeout(() => {
      const shown = (frame) => {
        try {
          return (frame.contentDocument?.body?.innerHTML ?? '') + ' @ ' + (frame.contentWindow?.location.href ?? '');
        } catch (error) {
          return 'unreadable';
        }
      };
      const result = { app: shown(app), inline: shown(inline) };
      app.remove();
      inline.remove();
      report(result);
    }, 1500);`);
  assert.doesNotMatch(value.app, /id="root"|index\.html/, JSON.stringify(value));
  assert.doesNotMatch(value.inline, /Framed-marker-5150/, JSON.stringify(value));
  assert.ok(
    violations.some((directive) => directive.startsWith('frame-src') || directive.startsWith('child-src')),
    violations,
  );
});
