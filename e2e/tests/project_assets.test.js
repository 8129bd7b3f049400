import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { createProject, png, projectFolder } from '../support/fixtures.js';
import { Program } from '../support/program.js';

let program;
let project;
before(async () => {
  program = await Program.start();
  const folder = await projectFolder({
    'img/a b.png': png(3, 2),
    'docs/deep/ünï.png': png(5, 7),
    'docs/guide.md': '# Guide\n',
  });
  project = await createProject(program, 'Assets', folder);
});
after(async () => {
  await program?.stop();
});

// Puts an <img> for the project-asset address of the text into the page and waits for it.
const loadImage = (text) =>
  program.driver.executeAsyncScript(
    `const [text, done] = arguments;
     const image = document.createElement('img');
     image.onload = () =>
       done({ loaded: true, width: image.naturalWidth, height: image.naturalHeight });
     image.onerror = () => done({ loaded: false });
     image.src = window.__VORLIN_HOST__.convertFileSrc(text, 'project-asset');
     document.body.append(image);`,
    text,
  );

for (const [label, text, expected] of [
  ['a name with a blank', (id) => `${id}/img/a b.png`, { loaded: true, width: 3, height: 2 }],
  ['a nested non-ASCII name', (id) => `${id}/docs/deep/ünï.png`, { loaded: true, width: 5, height: 7 }],
  ['no project id: the first enabled project', () => '/img/a b.png', { loaded: true, width: 3, height: 2 }],
  ['a missing file', (id) => `${id}/img/missing.png`, { loaded: false }],
  ['a path that climbs out', (id) => `${id}/docs/../img/a b.png`, { loaded: false }],
  ['an unknown project', () => 'no-such-project/img/a b.png', { loaded: false }],
]) {
  test(`project-asset image: ${label}`, async () => {
    assert.deepEqual(await loadImage(text(project.id)), expected);
  });
}
