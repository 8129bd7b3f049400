import { afterEach, describe, expect, it } from 'vitest';
import {
  DRAWIO_VIEWER_URL,
  drawioViewerConfig,
  drawioXml,
  ensureSvgViewBox,
  loadDrawioViewer,
  resetDrawioViewerLoad,
  sanitizeDrawioXml,
} from './drawioViewer';

type Global = { GraphViewer?: unknown };

afterEach(() => {
  resetDrawioViewerLoad();
  delete (window as Global).GraphViewer;
  document.head.querySelectorAll('script[data-drawio-viewer]').forEach((script) => script.remove());
});

const viewerScripts = () => document.head.querySelectorAll<HTMLScriptElement>('script[data-drawio-viewer="true"]');

describe('loadDrawioViewer', () => {
  it('adds the script once and resolves with the global', async () => {
    const first = loadDrawioViewer();
    const second = loadDrawioViewer();
    expect(second).toBe(first);
    const [script] = viewerScripts();
    expect(viewerScripts()).toHaveLength(1);
    expect(script.getAttribute('src')).toBe(DRAWIO_VIEWER_URL);
    const viewer = { createViewerForElement: () => undefined };
    (window as Global).GraphViewer = viewer;
    script.dispatchEvent(new Event('load'));
    await expect(first).resolves.toBe(viewer);
    expect((window as { mxIsElectron?: boolean }).mxIsElectron).toBe(false);
  });

  it.each([
    ['error', 'Unable to load the draw.io viewer script.'],
    ['load', 'draw.io viewer loaded but GraphViewer was not found.'],
  ])('rejects on %s and tries again afterwards', async (event, message) => {
    const failing = loadDrawioViewer();
    viewerScripts()[0].dispatchEvent(new Event(event));
    await expect(failing).rejects.toThrow(message);
    const retry = loadDrawioViewer();
    expect(retry).not.toBe(failing);
    expect(viewerScripts()).toHaveLength(1);
  });
});

describe('drawio options', () => {
  it('passes XML through and wraps bare diagram content', () => {
    expect(drawioXml('  <mxfile><diagram/></mxfile> ')).toBe('<mxfile><diagram/></mxfile>');
    expect(drawioXml(' abc== ')).toBe('<mxfile><diagram>abc==</diagram></mxfile>');
    expect(drawioViewerConfig('<x/>')).toEqual({
      highlight: '#0000ff',
      nav: true,
      resize: true,
      toolbar: 'zoom layers',
      lightbox: false,
      xml: '<x/>',
    });
  });
});

describe('ensureSvgViewBox', () => {
  const svg = (attributes: Record<string, string>) => {
    const element = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
    ensureSvgViewBox(element);
    return element.getAttribute('viewBox');
  };
  it.each([
    [{ width: '400', height: '300' }, '0 0 400 300'],
    [{ viewBox: '0 0 1 1', width: '400', height: '300' }, '0 0 1 1'],
    [{ style: 'min-width: 120px; min-height: 80px;' }, '0 0 120 80'],
    [{ width: '100%', height: '100%', style: 'width:100%;height:100%;min-width:421px;min-height:62px' }, '0 0 421 62'],
    [{ width: '0', height: '300' }, null],
  ])('%o gives %s', (attributes, viewBox) => expect(svg(attributes)).toBe(viewBox));
});

describe('sanitizeDrawioXml', () => {
  const cell = (attributes: string) =>
    `<mxfile><diagram><mxGraphModel><root><mxCell id="0"/><mxCell id="1" ${attributes}/></root></mxGraphModel></diagram></mxfile>`;
  const cleaned = (xml: string) => new DOMParser().parseFromString(sanitizeDrawioXml(xml), 'application/xml');

  it('removes links that run script and keeps ordinary ones', () => {
    const doc = cleaned(
      '<mxfile><diagram><mxGraphModel><root>' +
        '<UserObject id="a" label="A" link="java&#x09;script:alert(1)"/>' +
        '<UserObject id="b" label="B" link="https://example.org/"/>' +
        '<UserObject id="c" label="C" link="data:action/json,{&quot;actions&quot;:[]}"/>' +
        '</root></mxGraphModel></diagram></mxfile>',
    );
    const links = Array.from(doc.getElementsByTagName('UserObject')).map((element) => element.getAttribute('link'));
    expect(links).toEqual([null, 'https://example.org/', 'data:action/json,{"actions":[]}']);
  });

  it('drops remote images and fonts from styles and from HTML labels', () => {
    const doc = cleaned(
      cell(
        'style="shape=image;image=https://evil.example/x.png;fontSource=https%3A%2F%2Ffonts.example;fillColor=#fff" ' +
          'value="&lt;img src=&quot;https://evil.example/y.png&quot;&gt;&lt;a href=&quot;javascript:alert(1)&quot; onclick=&quot;x()&quot;&gt;go&lt;/a&gt;"',
      ),
    );
    const element = doc.querySelector('mxCell[id="1"]')!;
    expect(element.getAttribute('style')).toBe('shape=image;fillColor=#fff');
    const label = new DOMParser().parseFromString(element.getAttribute('value')!, 'text/html');
    expect(label.querySelector('img')!.hasAttribute('src')).toBe(false);
    const anchor = label.querySelector('a')!;
    expect([anchor.hasAttribute('href'), anchor.hasAttribute('onclick'), anchor.textContent]).toEqual([
      false,
      false,
      'go',
    ]);
  });

  it('expands compressed pages so that they are checked too', () => {
    const inner = cell('link="javascript:alert(1)"').replace(/^<mxfile><diagram>|<\/diagram><\/mxfile>$/g, '');
    const xml = sanitizeDrawioXml('<mxfile><diagram id="p">PACKED</diagram></mxfile>', (data) =>
      data === 'PACKED' ? inner : '',
    );
    expect(xml).toContain('<mxGraphModel>');
    expect(xml).not.toContain('javascript');
    // Without a decompressor the packed page cannot be checked and is left out.
    expect(sanitizeDrawioXml('<mxfile><diagram id="p">PACKED</diagram></mxfile>')).not.toContain('PACKED');
  });
});
