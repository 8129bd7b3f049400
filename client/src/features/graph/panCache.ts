// The drawn scene kept as one picture while the view only pans. Software GL spends most of a frame
// on the edges' triangles, so a pan over a large graph moves the picture instead of drawing them
// again. The picture reaches a margin beyond each side of the view, so a pan shows no empty strip
// until it has gone that far; then the scene is drawn once more, centred on the new view.
import { Buffer, Geometry, Mesh, RenderTexture, SCALE_MODES, Shader, type Container, type Renderer } from 'pixi.js';

// The picture is copied pixel for pixel, through the plainest shader: software GL pays for every
// instruction of every pixel, and the sprite's batch shader has many.
const COPY_VERTEX = `
precision highp float;
attribute vec2 aPosition;
attribute vec2 aUv;
uniform mat3 translationMatrix;
uniform mat3 projectionMatrix;
varying vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4((projectionMatrix * translationMatrix * vec3(aPosition, 1.0)).xy, 0.0, 1.0);
}`;

const COPY_FRAGMENT = `
precision mediump float;
uniform sampler2D uPicture;
varying vec2 vUv;
void main() {
  gl_FragColor = texture2D(uPicture, vUv);
}`;

// The margin beyond each side, as a share of the view's width and height.
export const PAN_MARGIN = 0.25;

export interface PanView {
  scale: number;
  panX: number;
  panY: number;
  width: number;
  height: number;
}

/** Whether the second view differs from the first by its pan alone. */
export function onlyPanned(from: PanView, to: PanView): boolean {
  return (
    from.scale === to.scale &&
    from.width === to.width &&
    from.height === to.height &&
    (from.panX !== to.panX || from.panY !== to.panY)
  );
}

export class PanCache {
  private texture: RenderTexture | null = null;
  private readonly corners = new Buffer(new Float32Array(8), false);
  private readonly shader = Shader.from(COPY_VERTEX, COPY_FRAGMENT, { uPicture: null });
  private readonly picture = new Mesh(
    new Geometry()
      .addAttribute('aPosition', this.corners, 2)
      .addAttribute('aUv', new Buffer(new Float32Array([0, 0, 1, 0, 0, 1, 1, 1]), true), 2)
      .addIndex(new Buffer(new Uint16Array([0, 1, 2, 2, 1, 3]), true, true)),
    this.shader,
  );
  private drawnAt: PanView | null = null;

  constructor(private readonly renderer: Renderer) {}

  /** How far the picture reaches beyond the view on each side, in CSS pixels. */
  static margin(width: number, height: number): { x: number; y: number } {
    return { x: Math.ceil(width * PAN_MARGIN), y: Math.ceil(height * PAN_MARGIN) };
  }

  /** The scene changed: the picture no longer shows it. */
  invalidate(): void {
    this.drawnAt = null;
  }

  /** Whether the picture holds the whole view at this zoom and pan. */
  covers(view: PanView): boolean {
    const at = this.drawnAt;
    if (!at || at.scale !== view.scale || at.width !== view.width || at.height !== view.height) return false;
    const margin = PanCache.margin(view.width, view.height);
    return Math.abs(view.panX - at.panX) <= margin.x && Math.abs(view.panY - at.panY) <= margin.y;
  }

  /**
   * Draws the stage into the picture with `world` placed for the view plus the margin, puts `world`
   * back, then shows the picture.
   */
  draw(stage: Container, world: Container, view: PanView, background: number): void {
    const margin = PanCache.margin(view.width, view.height);
    const width = view.width + 2 * margin.x;
    const height = view.height + 2 * margin.y;
    const texture = this.textureOf(width, height);
    texture.baseTexture.clearColor = background;
    const { x, y } = world.position;
    world.position.set(x + margin.x, y + margin.y);
    try {
      this.renderer.render(stage, { renderTexture: texture, clear: true, blit: true });
    } finally {
      world.position.set(x, y);
    }
    this.drawnAt = { ...view };
    this.show(view);
  }

  /** Shows the picture moved by the pan made since it was drawn; `covers` must hold. */
  show(view: PanView): void {
    const at = this.drawnAt;
    if (!at) return;
    const margin = PanCache.margin(view.width, view.height);
    this.picture.position.set(view.panX - at.panX - margin.x, view.panY - at.panY - margin.y);
    this.renderer.render(this.picture);
  }

  destroy(): void {
    const { geometry } = this.picture;
    this.picture.destroy();
    geometry.destroy();
    this.texture?.destroy(true);
    this.texture = null;
    this.drawnAt = null;
  }

  private textureOf(width: number, height: number): RenderTexture {
    const texture = this.texture;
    if (texture && texture.width === width && texture.height === height) return texture;
    texture?.destroy(true);
    const made = RenderTexture.create({
      width,
      height,
      resolution: this.renderer.resolution,
      multisample: this.renderer.multisample,
    });
    made.baseTexture.scaleMode = SCALE_MODES.NEAREST;
    this.texture = made;
    this.shader.uniforms.uPicture = made;
    (this.corners.data as Float32Array).set([0, 0, width, 0, 0, height, width, height]);
    this.corners.update();
    return made;
  }
}
