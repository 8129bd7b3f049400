import { describe, expect, it } from 'vitest';
import { ChunkHeights } from './chunkHeights';
import { DEFAULT_PX_PER_CHAR } from './chunkWindow';

// Chunk texts of known lengths.
const A = 'a'.repeat(100);
const B = 'b'.repeat(200);
const C = 'c'.repeat(400);
const NEW = 'n'.repeat(1000);

type Step = { width: number } | { measure: string; px: number } | 'keepScale' | { keepOnly: string[] };

function heightsAfter(steps: Step[]): ChunkHeights {
  const heights = new ChunkHeights();
  for (const step of steps) {
    if (step === 'keepScale') heights.keepScale();
    else if ('width' in step) heights.setWidth(step.width);
    else if ('measure' in step) heights.record(step.measure, step.px);
    else heights.keepOnly(step.keepOnly);
  }
  return heights;
}

// At 800 px: A 100, B 200, C 400 (1 px a character).
const AT_800: Step[] = [{ width: 800 }, { measure: A, px: 100 }, { measure: B, px: 200 }, { measure: C, px: 400 }];

describe('chunk heights', () => {
  it.each([
    {
      what: 'none measured: the default height per character',
      steps: [{ width: 800 }],
      text: NEW,
      px: 1000 * DEFAULT_PX_PER_CHAR,
      exact: false,
    },
    { what: 'measured at this width', steps: AT_800, text: B, px: 200, exact: true },
    {
      what: 'never measured: the height per character of those measured',
      steps: AT_800,
      text: NEW,
      px: 1000,
      exact: false,
    },
    {
      what: 'narrower, none measured again yet: as they were',
      steps: [...AT_800, { width: 400 }],
      text: C,
      px: 400,
      exact: false,
    },
    {
      what: 'narrower: one out of the page is scaled as those measured again grew',
      steps: [...AT_800, { width: 400 }, { measure: A, px: 250 }, { measure: B, px: 350 }],
      text: C,
      px: 800,
      exact: false,
    },
    {
      what: 'narrower: measured again',
      steps: [...AT_800, { width: 400 }, { measure: A, px: 250 }, { measure: C, px: 500 }],
      text: C,
      px: 500,
      exact: true,
    },
    {
      what: 'narrower: one never measured follows the new height per character',
      steps: [...AT_800, { width: 400 }, { measure: A, px: 200 }],
      text: NEW,
      px: 2000,
      exact: false,
    },
    {
      what: 'two changes of width: the scales multiply',
      steps: [...AT_800, { width: 400 }, { measure: A, px: 200 }, { width: 200 }, { measure: A, px: 300 }],
      text: C,
      px: 1200,
      exact: false,
    },
    {
      what: 'back to the first width: measured there before is not taken as exact',
      steps: [...AT_800, { width: 400 }, { measure: A, px: 200 }, { width: 800 }],
      text: C,
      px: 800,
      exact: false,
    },
    {
      what: 'a scale kept: one measured later changes only itself',
      steps: [...AT_800, { width: 400 }, { measure: A, px: 200 }, 'keepScale', { measure: B, px: 1000 }],
      text: C,
      px: 800,
      exact: false,
    },
    {
      what: 'the same width again changes nothing',
      steps: [...AT_800, { width: 800 }],
      text: C,
      px: 400,
      exact: true,
    },
    {
      what: 'texts no longer in the document are forgotten',
      steps: [...AT_800, { keepOnly: [A, B] }],
      text: C,
      px: 400,
      exact: false,
    },
  ])('$what', ({ steps, text, px, exact }) => {
    const heights = heightsAfter(steps as Step[]);
    expect(heights.heightOf(text)).toBeCloseTo(px, 6);
    expect(heights.isExact(text)).toBe(exact);
  });

  it('says whether the width changed, not at the first one', () => {
    const heights = new ChunkHeights();
    expect([800, 800, 600, 600].map((width) => heights.setWidth(width))).toEqual([false, false, true, false]);
  });
});
