// All edges and all node discs of the graph as two meshes, each drawn in one call. Positions are
// written into their vertex buffers when they change; a pan or zoom only moves the world, so
// nothing here is rebuilt for it.
import { Buffer, Geometry, Mesh, Shader } from 'pixi.js';

// Each edge is a quad one world unit wide (the width a 1 px line has in the zoomed world); each
// node a quad around its disc, whose edge the fragment shader smooths over one device pixel.
const EDGE_VERTEX = `
precision highp float;
attribute vec2 aPosition;
attribute vec2 aOther;
attribute float aSide;
uniform mat3 translationMatrix;
uniform mat3 projectionMatrix;
uniform float uHalfWidth;
void main() {
  vec2 along = aOther - aPosition;
  float length = max(sqrt(dot(along, along)), 1e-6);
  vec2 normal = vec2(-along.y, along.x) / length;
  vec2 world = aPosition + normal * aSide * uHalfWidth;
  gl_Position = vec4((projectionMatrix * translationMatrix * vec3(world, 1.0)).xy, 0.0, 1.0);
}`;

const EDGE_FRAGMENT = `
precision mediump float;
uniform vec3 uColor;
uniform float uAlpha;
void main() {
  gl_FragColor = vec4(uColor, 1.0) * uAlpha;
}`;

const NODE_VERTEX = `
precision highp float;
attribute vec2 aCenter;
attribute vec2 aCorner;
attribute float aRadius;
attribute vec4 aColor;
uniform mat3 translationMatrix;
uniform mat3 projectionMatrix;
uniform float uPixel;
varying vec2 vOffset;
varying float vRadius;
varying vec4 vColor;
void main() {
  vOffset = aCorner * (aRadius + uPixel);
  vRadius = aRadius;
  vColor = aColor;
  gl_Position = vec4((projectionMatrix * translationMatrix * vec3(aCenter + vOffset, 1.0)).xy, 0.0, 1.0);
}`;

// The vertex and fragment stages share uPixel, so both declare it at the same precision.
const NODE_FRAGMENT = `
precision highp float;
uniform float uPixel;
varying vec2 vOffset;
varying float vRadius;
varying vec4 vColor;
void main() {
  float cover = clamp((vRadius - length(vOffset)) / uPixel + 0.5, 0.0, 1.0);
  gl_FragColor = vec4(vColor.rgb, 1.0) * vColor.a * cover;
}`;

export function rgb(colour: number): [number, number, number] {
  return [((colour >> 16) & 255) / 255, ((colour >> 8) & 255) / 255, (colour & 255) / 255];
}

/** Two triangles per quad of four vertices. */
function quadIndices(quads: number): Uint32Array {
  const indices = new Uint32Array(quads * 6);
  for (let q = 0; q < quads; q += 1) {
    const v = 4 * q;
    const at = 6 * q;
    indices[at] = v;
    indices[at + 1] = v + 1;
    indices[at + 2] = v + 2;
    indices[at + 3] = v + 2;
    indices[at + 4] = v + 1;
    indices[at + 5] = v + 3;
  }
  return indices;
}

/**
 * Writes each edge's quad: two vertices at its source facing the target and two at its target
 * facing the source. An edge with an end that has no position is left without area.
 */
export function fillEdgeQuads(
  ends: Int32Array,
  xs: Float32Array,
  ys: Float32Array,
  placed: Uint8Array,
  position: Float32Array,
  other: Float32Array,
): void {
  const count = ends.length / 2;
  for (let e = 0; e < count; e += 1) {
    const s = ends[2 * e];
    const t = ends[2 * e + 1];
    const shown = placed[s] && placed[t];
    const sx = shown ? xs[s] : 0;
    const sy = shown ? ys[s] : 0;
    const tx = shown ? xs[t] : 0;
    const ty = shown ? ys[t] : 0;
    const at = 8 * e;
    position[at] = sx;
    position[at + 1] = sy;
    position[at + 2] = sx;
    position[at + 3] = sy;
    position[at + 4] = tx;
    position[at + 5] = ty;
    position[at + 6] = tx;
    position[at + 7] = ty;
    other[at] = tx;
    other[at + 1] = ty;
    other[at + 2] = tx;
    other[at + 3] = ty;
    other[at + 4] = sx;
    other[at + 5] = sy;
    other[at + 6] = sx;
    other[at + 7] = sy;
  }
}

export class EdgeBatch {
  readonly mesh: Mesh<Shader>;
  private readonly position: Buffer;
  private readonly other: Buffer;
  private readonly shader: Shader;

  constructor(private readonly ends: Int32Array) {
    const quads = ends.length / 2;
    this.position = new Buffer(new Float32Array(quads * 8), false);
    this.other = new Buffer(new Float32Array(quads * 8), false);
    // The far side of the quad is on the left at the source and on the right at the target.
    const side = new Float32Array(quads * 4);
    for (let q = 0; q < quads; q += 1) {
      side[4 * q] = 1;
      side[4 * q + 1] = -1;
      side[4 * q + 2] = -1;
      side[4 * q + 3] = 1;
    }
    const geometry = new Geometry()
      .addAttribute('aPosition', this.position, 2)
      .addAttribute('aOther', this.other, 2)
      .addAttribute('aSide', new Buffer(side, true), 1)
      .addIndex(new Buffer(quadIndices(quads), true, true));
    this.shader = Shader.from(EDGE_VERTEX, EDGE_FRAGMENT, { uHalfWidth: 0.5, uColor: new Float32Array(3), uAlpha: 1 });
    this.mesh = new Mesh(geometry, this.shader);
    this.mesh.visible = quads > 0;
  }

  setPositions(xs: Float32Array, ys: Float32Array, placed: Uint8Array): void {
    fillEdgeQuads(this.ends, xs, ys, placed, this.position.data as Float32Array, this.other.data as Float32Array);
    this.position.update();
    this.other.update();
  }

  setLook(colour: number, alpha: number): void {
    this.shader.uniforms.uColor = new Float32Array(rgb(colour));
    this.shader.uniforms.uAlpha = alpha;
  }

  destroy(): void {
    const { geometry } = this.mesh;
    this.mesh.destroy();
    geometry.destroy();
  }
}

export class NodeBatch {
  readonly mesh: Mesh<Shader>;
  /** Per node: its radius, and its colour and opacity (r, g, b, a). */
  readonly radii: Float32Array;
  readonly colours: Float32Array;
  private readonly center: Buffer;
  private readonly radius: Buffer;
  private readonly colour: Buffer;
  private readonly shader: Shader;

  constructor(private readonly count: number) {
    this.radii = new Float32Array(count);
    this.colours = new Float32Array(count * 4);
    this.center = new Buffer(new Float32Array(count * 8), false);
    this.radius = new Buffer(new Float32Array(count * 4), false);
    this.colour = new Buffer(new Float32Array(count * 16), false);
    const corner = new Float32Array(count * 8);
    const unit = [-1, -1, 1, -1, -1, 1, 1, 1];
    for (let i = 0; i < count; i += 1) corner.set(unit, 8 * i);
    const geometry = new Geometry()
      .addAttribute('aCenter', this.center, 2)
      .addAttribute('aCorner', new Buffer(corner, true), 2)
      .addAttribute('aRadius', this.radius, 1)
      .addAttribute('aColor', this.colour, 4)
      .addIndex(new Buffer(quadIndices(count), true, true));
    this.shader = Shader.from(NODE_VERTEX, NODE_FRAGMENT, { uPixel: 1 });
    this.mesh = new Mesh(geometry, this.shader);
    this.mesh.visible = count > 0;
  }

  setPositions(xs: Float32Array, ys: Float32Array): void {
    const data = this.center.data as Float32Array;
    for (let i = 0; i < this.count; i += 1) {
      const x = xs[i];
      const y = ys[i];
      const at = 8 * i;
      data[at] = x;
      data[at + 1] = y;
      data[at + 2] = x;
      data[at + 3] = y;
      data[at + 4] = x;
      data[at + 5] = y;
      data[at + 6] = x;
      data[at + 7] = y;
    }
    this.center.update();
  }

  /** Sends the radii and colours set in `radii` and `colours` to the vertices. */
  commitLook(): void {
    const radius = this.radius.data as Float32Array;
    const colour = this.colour.data as Float32Array;
    const colours = this.colours;
    for (let i = 0; i < this.count; i += 1) {
      const r = this.radii[i];
      radius[4 * i] = r;
      radius[4 * i + 1] = r;
      radius[4 * i + 2] = r;
      radius[4 * i + 3] = r;
      for (let v = 0; v < 4; v += 1) {
        const at = 16 * i + 4 * v;
        colour[at] = colours[4 * i];
        colour[at + 1] = colours[4 * i + 1];
        colour[at + 2] = colours[4 * i + 2];
        colour[at + 3] = colours[4 * i + 3];
      }
    }
    this.radius.update();
    this.colour.update();
  }

  /** World units per device pixel, over which disc edges are smoothed. */
  setPixel(size: number): void {
    this.shader.uniforms.uPixel = size;
  }

  destroy(): void {
    const { geometry } = this.mesh;
    this.mesh.destroy();
    geometry.destroy();
  }
}
