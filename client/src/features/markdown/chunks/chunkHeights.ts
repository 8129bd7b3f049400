// The heights of a long document's chunks, by text. A height holds at the column's width it was
// measured at; after the width changes it is an estimate, scaled by how much the chunks measured
// at both widths changed, until its chunk is drawn and measured again.
import { DEFAULT_PX_PER_CHAR } from './chunkWindow';

interface Height {
  px: number;
  /** Measured at the current width; else px is as it was before the width changed. */
  exact: boolean;
}

export class ChunkHeights {
  private byText = new Map<string, Height>();
  private at = -1;
  // Summed px and lengths of the exact heights, and of the others as they stand unscaled.
  private exactPx = 0;
  private exactChars = 0;
  private stalePx = 0;
  private staleChars = 0;
  // Since the width changed: what the chunks measured again stood in with (unscaled), and what
  // they measure now.
  private before = 0;
  private after = 0;
  private scaleKept = false;

  /** Since the width changed, how much taller the chunks measured again are. */
  private get scale(): number {
    return this.before > 0 ? this.after / this.before : 1;
  }

  /** Height per character, from every height known (those to scale, scaled). */
  pxPerChar(): number {
    const chars = this.exactChars + this.staleChars;
    return chars > 0 ? (this.exactPx + this.stalePx * this.scale) / chars : DEFAULT_PX_PER_CHAR;
  }

  /** The chunk's height: measured, scaled from another width, or from its length. */
  heightOf(text: string): number {
    const known = this.byText.get(text);
    if (!known) return text.length * this.pxPerChar();
    return known.exact ? known.px : known.px * this.scale;
  }

  /** Whether the chunk was measured at the current width. */
  isExact(text: string): boolean {
    return this.byText.get(text)?.exact === true;
  }

  /** The width the exact heights hold at (-1 before the first). */
  get width(): number {
    return this.at;
  }

  /** Starts a new width (the first one too); true when it differs from the last. */
  setWidth(width: number): boolean {
    if (width === this.at) return false;
    const first = this.at < 0;
    this.at = width;
    if (first) return false;
    const scale = this.scale;
    for (const height of this.byText.values()) {
      if (!height.exact) height.px *= scale;
      height.exact = false;
    }
    this.stalePx = this.stalePx * scale + this.exactPx;
    this.staleChars += this.exactChars;
    this.exactPx = 0;
    this.exactChars = 0;
    this.before = 0;
    this.after = 0;
    this.scaleKept = false;
    return true;
  }

  /**
   * Keeps the scale as it is until the width changes again: a chunk measured again later changes
   * only its own height, not those of the chunks out of the page above the view.
   */
  keepScale(): void {
    this.scaleKept = true;
  }

  /** Records a height measured at the current width. */
  record(text: string, px: number): void {
    const known = this.byText.get(text);
    if (known?.exact) {
      this.exactPx += px - known.px;
      known.px = px;
      return;
    }
    if (known) {
      this.stalePx -= known.px;
      this.staleChars -= text.length;
      if (!this.scaleKept) {
        this.before += known.px;
        this.after += px;
      }
    }
    this.exactPx += px;
    this.exactChars += text.length;
    this.byText.set(text, { px, exact: true });
  }

  /** Forgets the chunks whose texts are not among these (an edit keeps the rest). */
  keepOnly(texts: Iterable<string>): void {
    const kept = new Map<string, Height>();
    for (const text of texts) {
      const height = this.byText.get(text);
      if (height) kept.set(text, height);
    }
    this.byText = kept;
    this.exactPx = this.exactChars = this.stalePx = this.staleChars = 0;
    for (const [text, height] of kept) {
      if (height.exact) {
        this.exactPx += height.px;
        this.exactChars += text.length;
      } else {
        this.stalePx += height.px;
        this.staleChars += text.length;
      }
    }
  }
}
