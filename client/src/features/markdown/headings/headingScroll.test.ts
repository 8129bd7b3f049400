import { describe, expect, it } from 'vitest';
import { activeHeadingIn } from './headingScroll';

function placed(tops: number[]): { container: HTMLElement; rendered: HTMLElement } {
  const container = document.createElement('div');
  container.getBoundingClientRect = () => ({ top: 100 }) as DOMRect;
  const rendered = document.createElement('div');
  tops.forEach((top, index) => {
    const heading = document.createElement('h2');
    heading.dataset.docHeading = 'true';
    heading.dataset.headingId = `h${index}`;
    heading.getBoundingClientRect = () => ({ top }) as DOMRect;
    rendered.append(heading);
  });
  return { container, rendered };
}

describe('activeHeadingIn', () => {
  const tops = Array.from({ length: 1000 }, (_, index) => 100 + index * 50 - 20_000);
  it.each([
    ['no headings: the fallback', [], 'fallback'],
    ['all below the line: the first', [300, 400], 'h0'],
    ['exactly 96 px below counts', [150, 196, 197], 'h1'],
    ['the last above the line in a long page', tops, 'h401'],
  ])('%s', (_name, headingTops, expected) => {
    const { container, rendered } = placed(headingTops);
    expect(activeHeadingIn(container, rendered, 'fallback')).toBe(expected);
  });
});
