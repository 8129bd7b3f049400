// Many-body and collision forces for the layout simulation over typed arrays. They follow the
// library's own formulas (Barnes–Hut with theta 0.9 and a minimum distance of 1; collision of equal
// radii with strength 1, one pass on the positions the velocities lead to), but keep the tree and
// the grid in flat arrays: the library's object trees cost seconds per tick on 14,000 nodes packed
// into the start area.

export interface ForceNode {
  x: number;
  y: number;
  vx?: number;
  vy?: number;
}

export interface Force<N> {
  (alpha: number): void;
  initialize(nodes: N[], random: () => number): void;
}

const THETA2 = 0.81;
const DISTANCE_MIN2 = 1;

function jiggle(random: () => number): number {
  return (random() - 0.5) * 1e-6;
}

/**
 * The library's quadtree rebuilt over flat arrays: the same root square (integer corner, power-of-two
 * side) and the same cells (split while a cell holds points at two places), numbered in pre-order so
 * that a walk is a forward scan. Building partitions the points in place, which also leaves them in
 * a spatial order.
 */
class PreorderQuadtree {
  // Per cell, interleaved: centre of strength x and y, squared distance beyond which the cell acts
  // as one body, summed strength.
  data = new Float64Array(0);
  // Per cell: the cell after its subtree, and for a leaf its first point in `px`/`py` (-1 inner).
  links = new Int32Array(0);
  // Per leaf: how many coincident points it holds.
  counts = new Int32Array(0);
  cells = 0;
  // The points in tree order: coordinates and the node each one is.
  px = new Float64Array(0);
  py = new Float64Array(0);
  index = new Int32Array(0);
  private strength = 0;

  build(xs: Float64Array, ys: Float64Array, count: number, strength: number): void {
    if (this.px.length < count) {
      this.px = new Float64Array(count);
      this.py = new Float64Array(count);
      this.index = new Int32Array(count);
    }
    if (this.counts.length < 2 * count + 1) {
      const capacity = 2 * count + 16;
      this.data = new Float64Array(4 * capacity);
      this.links = new Int32Array(2 * capacity);
      this.counts = new Int32Array(capacity);
    }
    this.cells = 0;
    this.strength = strength;
    let x0 = Infinity;
    let y0 = Infinity;
    let x1 = -Infinity;
    let y1 = -Infinity;
    // Points without a finite position stay out of the tree (the library leaves out those without
    // a number and never ends its cover of an infinite one); they go last.
    let placed = 0;
    let unplaced = count;
    for (let i = 0; i < count; i += 1) {
      const x = xs[i];
      const y = ys[i];
      const at = Number.isFinite(x) && Number.isFinite(y) ? placed++ : --unplaced;
      this.px[at] = x;
      this.py[at] = y;
      this.index[at] = i;
      if (at >= unplaced) continue;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
    if (placed === 0) return;
    const left = Math.floor(x0);
    const top = Math.floor(y0);
    let side = 1;
    while (x1 >= left + side || y1 >= top + side) side *= 2;
    this.subtree(0, placed, left, top, left + side, top + side);
  }

  // Emits the cell holding points lo..hi-1 and its subtree; children in the library's quadrant
  // order (top left, top right, bottom left, bottom right).
  private subtree(lo: number, hi: number, x0: number, y0: number, x1: number, y1: number): number {
    if (2 * this.cells + 2 > this.links.length) this.grow();
    const { px, py } = this;
    const id = this.cells;
    this.cells += 1;
    const w = x1 - x0;
    this.data[4 * id + 2] = (w * w) / THETA2;
    const fx = px[lo];
    const fy = py[lo];
    let same = lo + 1;
    while (same < hi && px[same] === fx && py[same] === fy) same += 1;
    if (same === hi) {
      this.data[4 * id] = fx;
      this.data[4 * id + 1] = fy;
      this.data[4 * id + 3] = this.strength * (hi - lo);
      this.links[2 * id] = id + 1;
      this.links[2 * id + 1] = lo;
      this.counts[id] = hi - lo;
      return id;
    }
    const xm = (x0 + x1) / 2;
    const ym = (y0 + y1) / 2;
    const middle = this.partition(lo, hi, py, ym);
    const upper = this.partition(lo, middle, px, xm);
    const lower = this.partition(middle, hi, px, xm);
    if (lo < upper) this.subtree(lo, upper, x0, y0, xm, ym);
    if (upper < middle) this.subtree(upper, middle, xm, y0, x1, ym);
    if (middle < lower) this.subtree(middle, lower, x0, ym, xm, y1);
    if (lower < hi) this.subtree(lower, hi, xm, ym, x1, y1);
    // The children follow the cell one after another's subtree; sum them in quadrant order.
    const end = this.cells;
    const d = this.data;
    let value = 0;
    let weight = 0;
    let sx = 0;
    let sy = 0;
    for (let c = id + 1; c < end; c = this.links[2 * c]) {
      const v = d[4 * c + 3];
      const a = Math.abs(v);
      if (!a) continue;
      value += v;
      weight += a;
      sx += a * d[4 * c];
      sy += a * d[4 * c + 1];
    }
    d[4 * id] = sx / weight;
    d[4 * id + 1] = sy / weight;
    d[4 * id + 3] = value;
    this.links[2 * id] = end;
    this.links[2 * id + 1] = -1;
    return id;
  }
  // Moves the points whose key is below `split` before the others; returns the first of the others.
  private partition(lo: number, hi: number, key: Float64Array, split: number): number {
    const { px, py, index } = this;
    let i = lo;
    let j = hi - 1;
    for (;;) {
      while (i <= j && key[i] < split) i += 1;
      while (i <= j && key[j] >= split) j -= 1;
      if (i >= j) return i;
      const tx = px[i];
      px[i] = px[j];
      px[j] = tx;
      const ty = py[i];
      py[i] = py[j];
      py[j] = ty;
      const ti = index[i];
      index[i] = index[j];
      index[j] = ti;
      i += 1;
      j -= 1;
    }
  }

  private grow(): void {
    const data = new Float64Array(this.data.length * 2);
    const links = new Int32Array(this.links.length * 2);
    const counts = new Int32Array(this.counts.length * 2);
    data.set(this.data);
    links.set(this.links);
    counts.set(this.counts);
    this.data = data;
    this.links = links;
    this.counts = counts;
  }
}

/** Repulsion between all nodes, strength per node (negative repels), by Barnes–Hut. */
export function flatManyBody<N extends ForceNode>(strength: number): Force<N> {
  let nodes: N[] = [];
  let random: () => number = Math.random;
  let xs = new Float64Array(0);
  let ys = new Float64Array(0);
  let rank = new Int32Array(0);
  let late = new Int32Array(0);
  let sums = new Float64Array(0);
  const tree = new PreorderQuadtree();
  const sum = new Float64Array(2);

  // The velocity change of the point at position k of the tree order, visiting cells in the
  // library's order. Without a random source it gives up (false) where the library would draw one,
  // so that the draws can be made later in the library's node order.
  function walk(k: number, alpha: number, source: (() => number) | null): boolean {
    const { data, links, counts, cells } = tree;
    const nx = tree.px[k];
    const ny = tree.py[k];
    let vx = 0;
    let vy = 0;
    let id = 0;
    while (id < cells) {
      const at = 4 * id;
      let dx = data[at] - nx;
      let dy = data[at + 1] - ny;
      let l = dx * dx + dy * dy;
      if (data[at + 2] < l) {
        if (dx === 0 || dy === 0) {
          if (!source) return false;
          if (dx === 0) {
            dx = jiggle(source);
            l += dx * dx;
          }
          if (dy === 0) {
            dy = jiggle(source);
            l += dy * dy;
          }
        }
        if (l < DISTANCE_MIN2) l = Math.sqrt(DISTANCE_MIN2 * l);
        const scale = (data[at + 3] * alpha) / l;
        vx += dx * scale;
        vy += dy * scale;
        id = links[2 * id];
        continue;
      }
      const first = links[2 * id + 1];
      id += 1;
      if (first < 0) continue;
      const count = counts[id - 1];
      const others = k >= first && k < first + count ? count - 1 : count;
      if (others === 0) continue;
      if (dx === 0 || dy === 0) {
        if (!source) return false;
        if (dx === 0) {
          dx = jiggle(source);
          l += dx * dx;
        }
        if (dy === 0) {
          dy = jiggle(source);
          l += dy * dy;
        }
      }
      if (l < DISTANCE_MIN2) l = Math.sqrt(DISTANCE_MIN2 * l);
      const scale = (strength * alpha) / l;
      vx += dx * scale * others;
      vy += dy * scale * others;
    }
    sum[0] = vx;
    sum[1] = vy;
    return true;
  }

  const force = ((alpha: number) => {
    const count = nodes.length;
    if (count === 0 || strength === 0) return;
    for (let i = 0; i < count; i += 1) {
      xs[i] = nodes[i].x;
      ys[i] = nodes[i].y;
    }
    tree.build(xs, ys, count, strength);
    const { index } = tree;
    // Neighbours in tree order share most of their walk, so the cells stay in cache; the sums are
    // kept in tree order and handed to the nodes in node order, which is how they lie in memory.
    let lateCount = 0;
    for (let k = 0; k < count; k += 1) {
      const i = index[k];
      rank[i] = k;
      if (!walk(k, alpha, null)) {
        late[lateCount++] = i;
        continue;
      }
      sums[2 * k] = sum[0];
      sums[2 * k + 1] = sum[1];
    }
    // Walks that draw random numbers run in node order, as the library's do.
    late.subarray(0, lateCount).sort();
    for (let m = 0; m < lateCount; m += 1) {
      const k = rank[late[m]];
      walk(k, alpha, random);
      sums[2 * k] = sum[0];
      sums[2 * k + 1] = sum[1];
    }
    for (let i = 0; i < count; i += 1) {
      const node = nodes[i];
      const k = rank[i];
      node.vx = (node.vx ?? 0) + sums[2 * k];
      node.vy = (node.vy ?? 0) + sums[2 * k + 1];
    }
  }) as Force<N>;

  force.initialize = (initial, source) => {
    nodes = initial;
    random = source;
    xs = new Float64Array(nodes.length);
    ys = new Float64Array(nodes.length);
    rank = new Int32Array(nodes.length);
    late = new Int32Array(nodes.length);
    sums = new Float64Array(2 * nodes.length);
  };
  return force;
}

/** Keeps nodes of one radius from overlapping, in a grid of cells one diameter wide. */
export function flatCollide<N extends ForceNode>(radius: number): Force<N> {
  let nodes: N[] = [];
  let random: () => number = Math.random;
  // Per node: the position the velocity leads to, the position and the velocity, copied out of the
  // node objects so that the pairs, met in grid order, read flat arrays.
  let xs = new Float64Array(0);
  let ys = new Float64Array(0);
  let px = new Float64Array(0);
  let py = new Float64Array(0);
  let vxs = new Float64Array(0);
  let vys = new Float64Array(0);
  let cellOf = new Int32Array(0);
  let order = new Int32Array(0);
  let starts = new Int32Array(0);
  let fill = new Int32Array(0);
  const reach = 2 * radius;
  const reach2 = reach * reach;
  // Bounds the grid when a few nodes fly far out; larger cells stay correct, only slower.
  const MAX_CELLS_PER_SIDE = 1024;

  // Each pair once: a node against the nodes after it in its own cell and against every node of
  // the four cells that follow its cell (right, and the row below).
  function push(i: number, j: number) {
    let dx = xs[i] - px[j] - vxs[j];
    let dy = ys[i] - py[j] - vys[j];
    let l = dx * dx + dy * dy;
    if (l >= reach2) return;
    if (dx === 0) {
      dx = jiggle(random);
      l += dx * dx;
    }
    if (dy === 0) {
      dy = jiggle(random);
      l += dy * dy;
    }
    l = Math.sqrt(l);
    l = (reach - l) / l;
    // Equal radii: each node takes half of the push.
    dx *= l * 0.5;
    dy *= l * 0.5;
    vxs[i] += dx;
    vys[i] += dy;
    vxs[j] -= dx;
    vys[j] -= dy;
  }

  const force = ((_alpha: number) => {
    const count = nodes.length;
    if (count === 0) return;
    let x0 = Infinity;
    let y0 = Infinity;
    let x1 = -Infinity;
    let y1 = -Infinity;
    for (let i = 0; i < count; i += 1) {
      const node = nodes[i];
      const vx = node.vx ?? 0;
      const vy = node.vy ?? 0;
      px[i] = node.x;
      py[i] = node.y;
      vxs[i] = vx;
      vys[i] = vy;
      const x = node.x + vx;
      const y = node.y + vy;
      xs[i] = x;
      ys[i] = y;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
    const size = Math.max(reach, (x1 - x0) / MAX_CELLS_PER_SIDE, (y1 - y0) / MAX_CELLS_PER_SIDE);
    const columns = Math.floor((x1 - x0) / size) + 1;
    const rows = Math.floor((y1 - y0) / size) + 1;
    const cells = columns * rows;
    if (starts.length < cells + 1) {
      starts = new Int32Array(cells + 1);
      fill = new Int32Array(cells + 1);
    } else starts.fill(0, 0, cells + 1);
    for (let i = 0; i < count; i += 1) {
      const cell = Math.floor((ys[i] - y0) / size) * columns + Math.floor((xs[i] - x0) / size);
      cellOf[i] = cell;
      starts[cell + 1] += 1;
    }
    for (let c = 0; c < cells; c += 1) starts[c + 1] += starts[c];
    fill.set(starts.subarray(0, cells));
    for (let i = 0; i < count; i += 1) order[fill[cellOf[i]]++] = i;

    for (let row = 0; row < rows; row += 1) {
      for (let column = 0; column < columns; column += 1) {
        const cell = row * columns + column;
        const end = starts[cell + 1];
        for (let k = starts[cell]; k < end; k += 1) {
          const i = order[k];
          for (let m = k + 1; m < end; m += 1) push(i, order[m]);
          if (column + 1 < columns) for (let m = starts[cell + 1]; m < starts[cell + 2]; m += 1) push(i, order[m]);
          if (row + 1 < rows) {
            const below = cell + columns;
            const from = starts[column > 0 ? below - 1 : below];
            const to = starts[column + 1 < columns ? below + 2 : below + 1];
            for (let m = from; m < to; m += 1) push(i, order[m]);
          }
        }
      }
    }
    for (let i = 0; i < count; i += 1) {
      const node = nodes[i];
      node.vx = vxs[i];
      node.vy = vys[i];
    }
  }) as Force<N>;

  force.initialize = (initial, source) => {
    nodes = initial;
    random = source;
    const n = nodes.length;
    xs = new Float64Array(n);
    ys = new Float64Array(n);
    px = new Float64Array(n);
    py = new Float64Array(n);
    vxs = new Float64Array(n);
    vys = new Float64Array(n);
    cellOf = new Int32Array(n);
    order = new Int32Array(n);
  };
  return force;
}
