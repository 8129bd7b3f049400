// Mermaid, flow and draw.io diagrams and the lightbox in the real window, under the program's
// content security policy.
import assert from 'node:assert/strict';
import { mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import webdriver from 'selenium-webdriver';
import { createProject, png } from '../support/fixtures.js';
import { Program, freshProfile, waitFor } from '../support/program.js';

const { By, Key } = webdriver;
const here = path.dirname(fileURLToPath(import.meta.url));
const artifacts = path.join(here, '..', '.artifacts');

const fence = (language, text) => `\`\`\`${language}\n${text}\n\`\`\`\n`;

const README = `# Start

No diagrams here.

![Chart](img/chart.png)

See the [diagrams](diagrams.md) and the [broken one](broken.md).
`;

const DRAWIO = `<mxfile><diagram id="d1" name="Page-1"><mxGraphModel><root>
<mxCell id="0"/><mxCell id="1" parent="0"/>
<mxCell id="a" value="Request" style="rounded=1;fillColor=#dae8fc;strokeColor=#6c8ebf;" vertex="1" parent="1"><mxGeometry x="20" y="20" width="120" height="50" as="geometry"/></mxCell>
<mxCell id="b" value="Response" style="rounded=1;fillColor=#d5e8d4;strokeColor=#82b366;" vertex="1" parent="1"><mxGeometry x="220" y="20" width="120" height="50" as="geometry"/></mxCell>
<mxCell id="e" edge="1" parent="1" source="a" target="b"><mxGeometry relative="1" as="geometry"/></mxCell>
<UserObject id="u" label="Remote" link="javascript:alert(1)"><mxCell style="shape=image;image=https://example.invalid/remote.png;" vertex="1" parent="1"><mxGeometry x="380" y="20" width="40" height="40" as="geometry"/></mxCell></UserObject>
</root></mxGraphModel></diagram></mxfile>`;

const DIAGRAMS = `# Diagrams

${fence('mermaid', 'flowchart LR\n  A[Write] --> B{Review}\n  B -->|ok| C[Ship]')}
${fence('flow', 'Plan --> Build -->|ok| Test\nTest -->|fails| Build')}
${fence('drawio', DRAWIO)}
The end; see the [broken one](broken.md).
`;

const BROKEN = `# Broken

${fence('mermaid', 'flowchart LR\n  A --> ')}
${fence('mermaid', 'sequenceDiagram\n  Alice->>Bob: Hi')}
${fence('flow', 'One --> Two')}
`;

let program;

const script = (body, ...args) => program.driver.executeScript(body, ...args);

before(async () => {
  const profile = await freshProfile();
  const folder = path.join(profile.root, 'fixture');
  await mkdir(path.join(folder, 'img'), { recursive: true });
  await writeFile(path.join(folder, 'README.md'), README);
  await writeFile(path.join(folder, 'diagrams.md'), DIAGRAMS);
  await writeFile(path.join(folder, 'broken.md'), BROKEN);
  await writeFile(path.join(folder, 'img', 'chart.png'), png(320, 200));
  program = await Program.start(profile);
  await createProject(program, 'Diagrams', folder);
  await program.driver.navigate().refresh();
  await program.waitForBridge();
  await waitFor(() => script('return document.querySelector(".markdown-body h1")?.textContent === "Start"'), {
    what: 'the README',
  });
  // Collected from here on; the diagram libraries load only when a diagram is shown.
  await script(`window.__cspViolations = [];
    document.addEventListener('securitypolicyviolation',
      (event) => window.__cspViolations.push(event.violatedDirective + ' ' + event.blockedURI));`);
});

after(async () => {
  await program?.stop();
});

// Resource timing leaves out the program's own scheme; the bundle announces every chunk it
// imports on demand as a module preload, and the viewer is a script element.
const requested = () =>
  script(`return [...document.querySelectorAll('link[rel="modulepreload"], link[rel="stylesheet"], script[src]')]
    .map((element) => element.href || element.src)`);
const violations = () => script('return window.__cspViolations');

async function openDocument(linkText, title) {
  await program.driver.findElement(By.linkText(linkText)).click();
  await waitFor(
    () => script(`return document.querySelector(".markdown-body h1")?.textContent === ${JSON.stringify(title)}`),
    {
      what: title,
    },
  );
}

const diagramStates = () =>
  script(`const body = document.querySelector('.markdown-body');
    return {
      mermaid: [...body.querySelectorAll('[data-mermaid-state]')].map((block) =>
        [block.dataset.mermaidState, !!block.querySelector('svg'), block.textContent.slice(0, 80)]),
      flow: [...body.querySelectorAll('.process-flow-diagram')].map((block) =>
        [block.querySelectorAll('.flow-node').length, !!block.querySelector('.react-flow__edge path.react-flow__edge-path')]),
      drawio: [...body.querySelectorAll('[data-drawio-state]')].map((block) =>
        [block.dataset.drawioState, !!block.querySelector('svg')]),
    };`);

test('a document without diagrams loads none of the diagram libraries', async () => {
  const images = await waitFor(() => script('return document.querySelector(".markdown-body img")?.complete'));
  assert.equal(images, true);
  const names = await requested();
  assert.ok(
    names.some((name) => /\/assets\/index-/.test(name)),
    names.join('\n'),
  );
  assert.deepEqual(
    names.filter((name) => /mermaid|drawio|ProcessFlowDiagram|cytoscape|katex/i.test(name)),
    [],
  );
  assert.equal(await script('return !!document.querySelector("script[data-drawio-viewer]")'), false);
});

test('an image opens in the lightbox, zooms and closes with Escape', async () => {
  await program.driver.findElement(By.css('.markdown-body .md-zoomable img')).click();
  const dialog = await program.driver.findElement(By.css('.md-lightbox-overlay[role="dialog"]'));
  assert.equal(await dialog.getAttribute('aria-label'), 'Chart');
  await program.driver.findElement(By.css('button[aria-label="Zoom in"]')).click();
  await program.driver.findElement(By.css('button[aria-label="Zoom in"]')).click();
  const zoomed = await script(`const wrap = document.querySelector('.md-lightbox-zoom-wrap');
    return [document.querySelector('.md-lightbox-zoom-level').textContent, wrap.style.width,
      document.activeElement.closest('.md-lightbox-overlay') !== null];`);
  assert.deepEqual(zoomed, ['150%', '150%', true]);
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'diagrams-lightbox.png'));
  await program.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(() => script('return document.querySelector(".md-lightbox-overlay") === null'), {
    what: 'the lightbox to close',
  });
});

test('a Mermaid flowchart, a flow diagram and a draw.io diagram render under the policy', async () => {
  await openDocument('diagrams', 'Diagrams');
  const states = await waitFor(
    async () => {
      const found = await diagramStates();
      const ready =
        found.mermaid.length === 1 &&
        found.mermaid[0][0] === 'ready' &&
        found.flow.length === 1 &&
        found.flow[0][0] === 3 &&
        found.flow[0][1] &&
        found.drawio.length === 1 &&
        found.drawio[0][0] !== 'loading' &&
        found.drawio[0][1];
      return ready ? found : undefined;
    },
    { what: 'the three diagrams', timeout: 30000 },
  ).catch(async (error) => {
    throw new Error(`${error.message}: ${JSON.stringify(await diagramStates())} ${JSON.stringify(await violations())}`);
  });
  assert.equal(states.mermaid[0][1], true);
  assert.equal(states.drawio[0][0], 'ready');
  assert.ok(await script('return document.querySelector(".md-drawio svg").textContent.includes("Response")'));
  // Diagram text is untrusted: no remote image, no script link.
  const drawio = await script('return document.querySelector(".md-drawio").innerHTML');
  assert.ok(!drawio.includes('example.invalid') && !drawio.includes('javascript:alert'), drawio);
  assert.deepEqual(await violations(), []);
  const names = await requested();
  assert.ok(
    names.some((name) => name.endsWith('/vendor/drawio-viewer.min.js')),
    names.join('\n'),
  );
  assert.ok(
    names.some((name) => /\/assets\/mermaid\.core-/.test(name)),
    names.join('\n'),
  );
  assert.ok(
    names.some((name) => /\/assets\/ProcessFlowDiagram-/.test(name)),
    names.join('\n'),
  );
  assert.ok(
    names.every((name) => name.startsWith('vorlin://localhost/')),
    names.join('\n'),
  );
});

test('the Mermaid and draw.io diagrams open in the lightbox', async () => {
  await program.driver.findElement(By.css('[data-mermaid-state="ready"]')).click();
  const mermaid = await script(`const overlay = document.querySelector('.md-lightbox-overlay');
    return [overlay.getAttribute('aria-label'), !!overlay.querySelector('.md-lightbox-zoom-wrap svg')]`);
  assert.deepEqual(mermaid, ['Mermaid diagram', true]);
  await program.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(() => script('return document.querySelector(".md-lightbox-overlay") === null'));

  await program.driver.findElement(By.css('.md-drawio button[aria-label="Expand diagram"]')).click();
  const drawio = await script(`const overlay = document.querySelector('.md-lightbox-overlay');
    const svg = overlay.querySelector('.md-lightbox-zoom-wrap svg');
    return [overlay.getAttribute('aria-label'), !!svg && svg.hasAttribute('viewBox'), svg?.textContent.includes('Request')]`);
  assert.deepEqual(drawio, ['draw.io diagram', true, true]);
  await program.driver.findElement(By.css('button[aria-label="Zoom in"]')).click();
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'diagrams-drawio-lightbox.png'));
  await program.driver.findElement(By.css('.md-lightbox-close')).click();

  await program.driver.findElement(By.css('.process-flow-diagram button[aria-label="Expand diagram"]')).click();
  await waitFor(
    () =>
      script(
        'return !!document.querySelector(".md-lightbox-content--node .process-flow-diagram--fullscreen .flow-node")',
      ),
    {
      what: 'the full-window flow diagram',
    },
  );
  await program.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(() => script('return document.querySelector(".md-lightbox-overlay") === null'));
});

test('the Mermaid diagram fills the lightbox and grows with the zoom', async () => {
  await program.driver.findElement(By.css('[data-mermaid-state="ready"]')).click();
  const measure = () =>
    script(`const content = document.querySelector('.md-lightbox-content');
      const style = getComputedStyle(content);
      const inner = [content.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
        content.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom)];
      const svg = content.querySelector('.md-lightbox-zoom-wrap svg');
      const drawing = svg.querySelector(':scope > g').getBoundingClientRect();
      return { inner, svg: svg.getBoundingClientRect().width, drawing: [drawing.width, drawing.height],
        maxWidth: svg.style.maxWidth, zoom: document.querySelector('.md-lightbox-zoom-level').textContent };`);
  const fitted = await measure();
  // The drawing keeps its proportions: it meets the zoom area's width or its height.
  const fills = Math.max(fitted.drawing[0] / fitted.inner[0], fitted.drawing[1] / fitted.inner[1]);
  assert.ok(fills > 0.85, JSON.stringify(fitted));
  assert.equal(fitted.maxWidth, '');
  const zoomIn = await program.driver.findElement(By.css('button[aria-label="Zoom in"]'));
  await zoomIn.click();
  await zoomIn.click();
  // The wrap's size is animated for a moment.
  const zoomed = await waitFor(
    async () => {
      const found = await measure();
      return found.zoom === '150%' && Math.abs(found.svg / fitted.svg - 1.5) < 0.05 ? found : undefined;
    },
    { what: 'the diagram at 150 %' },
  ).catch(async (error) => {
    throw new Error(`${error.message}: ${JSON.stringify([fitted, await measure()])}`);
  });
  assert.ok(zoomed.drawing[0] > fitted.drawing[0] * 1.4, JSON.stringify([fitted, zoomed]));
  console.log(
    `Mermaid lightbox: zoom area ${fitted.inner.map(Math.round).join(' x ')}, drawing ${fitted.drawing.map(Math.round).join(' x ')} at 100 %, ${zoomed.drawing.map(Math.round).join(' x ')} at 150 %`,
  );
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'diagrams-mermaid-lightbox-zoomed.png'));
  await program.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(() => script('return document.querySelector(".md-lightbox-overlay") === null'));
});

test('switching the theme re-colours the Mermaid diagram', async () => {
  const nodeFill = () =>
    script(`const shape = document.querySelector('[data-mermaid-state="ready"] svg .node rect, [data-mermaid-state="ready"] svg .node polygon');
      return shape ? getComputedStyle(shape).fill : null;`);
  const themes = [
    ['Night', 'dark', 'rgb(15, 27, 49)'],
    ['Paper', 'light', 'rgb(255, 255, 255)'],
    ['Vintage', 'vintage', 'rgb(255, 248, 232)'],
    ['Aegean', 'mediterranean', 'rgb(255, 250, 244)'],
  ];
  for (const [label, theme, fill] of themes) {
    await program.driver.findElement(By.xpath(`//button[normalize-space()="${label}"]`)).click();
    await waitFor(async () => (await nodeFill()) === fill, { what: `the ${theme} node colour ${fill}` }).catch(
      async (error) => {
        throw new Error(`${error.message}, got ${await nodeFill()}`);
      },
    );
    await waitFor(async () => (await diagramStates()).drawio[0]?.[0] === 'ready', { what: 'draw.io again' });
    // The three diagrams are taller than the window: the top and the bottom of the document.
    for (const [end, scroll] of [
      ['top', 0],
      ['bottom', 100000],
    ]) {
      await script(`document.querySelector(".markdown-main-column").scrollTop = ${scroll}`);
      await program.waitForPaint();
      await program.screenshot(path.join(artifacts, `diagrams-${theme}-${end}.png`));
    }
  }
  assert.deepEqual(await violations(), []);
});

test('a flow edge and its back edge show both labels, apart', async () => {
  const labels = await waitFor(
    async () => {
      const found =
        await script(`return [...document.querySelectorAll('.markdown-body .process-flow-diagram .react-flow__edge-text')]
      .map((text) => { const box = text.getBoundingClientRect();
        return { text: text.textContent, x: box.x, y: box.y, width: box.width, height: box.height }; })`);
      return found.length === 2 && found.every((label) => label.width > 0) ? found : undefined;
    },
    { what: 'the two edge labels' },
  );
  assert.deepEqual(labels.map((label) => label.text).sort(), ['fails', 'ok']);
  const [a, b] = labels;
  const apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
  assert.ok(apart, JSON.stringify(labels));
  console.log(
    `Flow labels in the page: ${labels.map((l) => `${l.text} at ${Math.round(l.x)},${Math.round(l.y)} ${Math.round(l.width)}x${Math.round(l.height)}`).join('; ')}`,
  );
  await program.driver.executeScript(
    'document.querySelector(".markdown-body .process-flow-diagram").scrollIntoView({ block: "center" })',
  );
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'diagrams-flow-labels.png'));
});

test('a flow diagram plays its steps', async () => {
  const next = await program.driver.findElement(By.css('.flow-playbar button[aria-label="Next step"]'));
  const lit = async () =>
    script(`return [
      [...document.querySelectorAll('.flow-node--active')].map((node) => node.textContent),
      [...document.querySelectorAll('.flow-node--done')].map((node) => node.textContent),
      document.querySelector('.flow-playbar-counter').textContent].join('|')`);
  await next.click();
  await waitFor(async () => (await lit()) === 'Plan||Step 1 / 3', { what: 'the first step' });
  await next.click();
  await waitFor(async () => (await lit()) === 'Build|Plan|Step 2 / 3', { what: 'the second step' });
  await waitFor(() => script('return !!document.querySelector(".process-flow-diagram .flow-edge--live")'), {
    what: 'the edge into the current step to light up',
  }).catch(async (error) => {
    throw new Error(
      `${error.message}: ${await script('return [...document.querySelectorAll(".react-flow__edge")].map((e) => e.getAttribute("class")).join(" | ")')}`,
    );
  });
});

test('a broken Mermaid block shows its error and the blocks after it still render', async () => {
  await openDocument('broken one', 'Broken');
  const states = await waitFor(
    async () => {
      const found = await diagramStates();
      return found.mermaid.length === 2 && found.mermaid[1][0] === 'ready' && found.flow.length === 1
        ? found
        : undefined;
    },
    { what: 'the blocks after the broken one', timeout: 30000 },
  );
  assert.equal(states.mermaid[0][0], 'error');
  assert.match(states.mermaid[0][2], /^Mermaid diagram unavailable: \S/);
  assert.equal(states.mermaid[1][1], true);
  assert.deepEqual(await violations(), []);
  await program.waitForPaint();
  await program.screenshot(path.join(artifacts, 'diagrams-broken.png'));
});

test('the draw.io diagram renders again each time its document is shown', async () => {
  const drawioReady = (how) =>
    waitFor(
      async () => {
        const found = await diagramStates();
        return found.drawio.length === 1 && found.drawio[0][0] === 'ready' && found.drawio[0][1];
      },
      { what: `draw.io after ${how}`, timeout: 15000 },
    ).then(() => script('return !!document.querySelector(".md-drawio button[aria-label=\\"Expand diagram\\"]")'));
  const title = (text) =>
    waitFor(
      () => script(`return document.querySelector(".markdown-body h1")?.textContent === ${JSON.stringify(text)}`),
      { what: text },
    );
  const row = (name) =>
    program.driver.findElement(By.xpath(`//*[contains(@class,"file-tree-row")][normalize-space()="${name}"]`));

  await (await row('diagrams.md')).click();
  await title('Diagrams');
  assert.equal(await drawioReady('the tree'), true);
  await openDocument('broken one', 'Broken');
  await program.driver.findElement(By.css('[role="group"][aria-label="Document history"] button:first-child')).click();
  await title('Diagrams');
  assert.equal(await drawioReady('Back'), true);
  await (await row('README.md')).click();
  await title('Start');
  await openDocument('diagrams', 'Diagrams');
  assert.equal(await drawioReady('a link'), true);
  assert.deepEqual(await violations(), []);
});
