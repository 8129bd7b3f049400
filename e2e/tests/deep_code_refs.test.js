// A document deep in the project with many code references is resolved at once, not after
// minutes: the page sends this request on every open and edit.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { createProject, projectFolder } from '../support/fixtures.js';
import { Program } from '../support/program.js';

const DEPTH = 250;
const REFS = 500;
const deep = Array.from({ length: DEPTH }, (_, i) => `f${i % 10}`).join('/');
const middle = deep
  .split('/')
  .slice(0, DEPTH / 2)
  .join('/');
const refs = Array.from({ length: REFS }, (_, n) => `q${n}/z.cpp`);

let program;
let project;
before(async () => {
  program = await Program.start();
  const folder = await projectFolder({
    [`${deep}/doc.md`]: `# Deep\n\n${refs.map((ref) => `\`${ref}\``).join(' ')}\n`,
    'q0/z.cpp': 'root\n',
    [`${middle}/q1/z.cpp`]: 'middle\n',
    [`${deep}/q2/z.cpp`]: 'beside\n',
    'elsewhere/q3/z.cpp': 'found by its end\n',
  });
  project = await createProject(program, 'Deep', folder);
});
after(async () => {
  await program?.stop();
});

test('resolve_code_refs answers a document 250 folders deep with 500 references in time', async () => {
  const started = performance.now();
  const answer = await program.invoke('resolve_code_refs', {
    projectId: project.id,
    from: `${deep}/doc.md`,
    refs,
  });
  const took = performance.now() - started;
  console.log(`resolve_code_refs, ${DEPTH} folders deep, ${REFS} references: ${took.toFixed(0)} ms`);
  assert.equal(answer.ok, true, JSON.stringify(answer.error));
  const { resolved } = answer.value;
  assert.equal(Object.keys(resolved).length, REFS);
  assert.equal(resolved['q0/z.cpp'], 'q0/z.cpp');
  assert.equal(resolved['q1/z.cpp'], `${middle}/q1/z.cpp`);
  assert.equal(resolved['q2/z.cpp'], `${deep}/q2/z.cpp`);
  assert.equal(resolved['q3/z.cpp'], 'elsewhere/q3/z.cpp');
  assert.equal(resolved['q4/z.cpp'], null);
  // A hang guard, not a benchmark: the request took minutes before.
  assert.ok(took < 10000, `took ${took} ms`);
});
