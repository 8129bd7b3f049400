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
// Points closer than this share a leaf instead of splitting the tree without end.
const MAX_DEPTH = 32;

function jiggle(random: () => number): number {
  return (random() - 0.5) * 1e-6;
}

/** A quadtree over points kept in flat arrays; cells are numbered in creation order. */
class FlatQuadtree {
  // Per cell: four child cells (-1 none), the first point of a leaf (-1 for an inner cell), the
  // cell's width, its summed strength and its centre of strength.
  child = new Int32Array(0);
  point = new Int32Array(0);
  width = new Float64Array(0);
  value = new Float64Array(0);
  cx = new Float64Array(0);
  cy = new Float64Array(0);
  // Per cell: the squared distance beyond which the cell counts as one body.
  far2 = new Float64Array(0);
  // Per point: the next point of the same leaf (-1 ends the list).
  next = new Int32Array(0);
  cells = 0;
  private left = new Float64Array(0);
  private top = new Float64Array(0);
  private depth = new Int32Array(0);
  private rootEmpty = true;

  build(xs: Float64Array, ys: Float64Array, count: number): void {
    const capacity = Math.max(4, 2 * count + 8);
    if (this.point.length < capacity) this.allocate(capacity);
    if (this.next.length < count) this.next = new Int32Array(count);
    let x0 = Infinity;
    let y0 = Infinity;
    let x1 = -Infinity;
    let y1 = -Infinity;
    for (let i = 0; i < count; i += 1) {
      if (xs[i] < x0) x0 = xs[i];
      if (xs[i] > x1) x1 = xs[i];
      if (ys[i] < y0) y0 = ys[i];
      if (ys[i] > y1) y1 = ys[i];
    }
    this.cells = 0;
    this.rootEmpty = true;
    if (count === 0) return;
    const size = Math.max(x1 - x0, y1 - y0, 1e-9) * (1 + 1e-9);
    this.cell(x0, y0, size, 0);
    for (let i = 0; i < count; i += 1) this.insert(i, xs, ys);
  }

  private allocate(capacity: number): void {
    this.child = new Int32Array(4 * capacity);
    this.point = new Int32Array(capacity);
    this.width = new Float64Array(capacity);
    this.value = new Float64Array(capacity);
    this.cx = new Float64Array(capacity);
    this.cy = new Float64Array(capacity);
    this.far2 = new Float64Array(capacity);
    this.left = new Float64Array(capacity);
    this.top = new Float64Array(capacity);
    this.depth = new Int32Array(capacity);
  }

  private cell(left: number, top: number, width: number, depth: number): number {
    if (this.cells === this.point.length) this.grow();
    const id = this.cells;
    this.cells += 1;
    this.child.fill(-1, 4 * id, 4 * id + 4);
    this.point[id] = -1;
    this.width[id] = width;
    this.left[id] = left;
    this.top[id] = top;
    this.depth[id] = depth;
    return id;
  }

  private grow(): void {
    const keep = this.cells;
    const old = {
      child: this.child,
      point: this.point,
      width: this.width,
      left: this.left,
      top: this.top,
      depth: this.depth,
    };
    this.allocate(2 * keep);
    this.child.set(old.child);
    this.point.set(old.point);
    this.width.set(old.width);
    this.left.set(old.left);
    this.top.set(old.top);
    this.depth.set(old.depth);
  }

  private quadrant(id: number, x: number, y: number): number {
    const half = this.width[id] / 2;
    return (x >= this.left[id] + half ? 1 : 0) + (y >= this.top[id] + half ? 2 : 0);
  }

  private childCell(id: number, quadrant: number): number {
    const slot = 4 * id + quadrant;
    if (this.child[slot] >= 0) return this.child[slot];
    const half = this.width[id] / 2;
    const made = this.cell(
      this.left[id] + (quadrant & 1 ? half : 0),
      this.top[id] + (quadrant & 2 ? half : 0),
      half,
      this.depth[id] + 1,
    );
    this.child[slot] = made;
    return made;
  }

  private insert(i: number, xs: Float64Array, ys: Float64Array): void {
    this.next[i] = -1;
    if (this.rootEmpty) {
      this.rootEmpty = false;
      this.point[0] = i;
      return;
    }
    let id = 0;
    for (;;) {
      const first = this.point[id];
      if (first >= 0) {
        if ((xs[first] === xs[i] && ys[first] === ys[i]) || this.depth[id] >= MAX_DEPTH) {
          this.next[i] = this.next[first];
          this.next[first] = i;
          return;
        }
        // Split: the leaf's points move into a child, then the new point goes on down.
        this.point[id] = -1;
        const moved = this.childCell(id, this.quadrant(id, xs[first], ys[first]));
        this.point[moved] = first;
      }
      const quadrant = this.quadrant(id, xs[i], ys[i]);
      const slot = 4 * id + quadrant;
      if (this.child[slot] < 0) {
        this.point[this.childCell(id, quadrant)] = i;
        return;
      }
      id = this.child[slot];
    }
  }

  /** Sums each cell's strength and its centre; children always come after their parents. */
  accumulate(xs: Float64Array, ys: Float64Array, strength: number): void {
    for (let id = this.cells - 1; id >= 0; id -= 1) {
      this.far2[id] = (this.width[id] * this.width[id]) / THETA2;
      const first = this.point[id];
      if (first >= 0) {
        let count = 0;
        for (let p = first; p >= 0; p = this.next[p]) count += 1;
        this.value[id] = strength * count;
        this.cx[id] = xs[first];
        this.cy[id] = ys[first];
        continue;
      }
      let value = 0;
      let weight = 0;
      let x = 0;
      let y = 0;
      for (let k = 0; k < 4; k += 1) {
        const c = this.child[4 * id + k];
        if (c < 0) continue;
        const v = this.value[c];
        const w = Math.abs(v);
        if (w === 0) continue;
        value += v;
        weight += w;
        x += w * this.cx[c];
        y += w * this.cy[c];
      }
      this.value[id] = value;
      this.cx[id] = weight > 0 ? x / weight : 0;
      this.cy[id] = weight > 0 ? y / weight : 0;
    }
  }
}

/** Repulsion between all nodes, strength per node (negative repels), by Barnes–Hut. */
export function flatManyBody<N extends ForceNode>(strength: number): Force<N> {
  let nodes: N[] = [];
  let random: () => number = Math.random;
  let xs = new Float64Array(0);
  let ys = new Float64Array(0);
  let stack = new Int32Array(0);
  const tree = new FlatQuadtree();

  const force = ((alpha: number) => {
    const count = nodes.length;
    for (let i = 0; i < count; i += 1) {
      xs[i] = nodes[i].x;
      ys[i] = nodes[i].y;
    }
    tree.build(xs, ys, count);
    if (count === 0) return;
    tree.accumulate(xs, ys, strength);
    const { child, point, far2, value, cx, cy, next } = tree;
    if (stack.length < tree.cells) stack = new Int32Array(tree.cells);
    for (let i = 0; i < count; i += 1) {
      const node = nodes[i];
      const nx = xs[i];
      const ny = ys[i];
      let vx = 0;
      let vy = 0;
      let top = 0;
      stack[top++] = 0;
      while (top > 0) {
        const id = stack[--top];
        const dx = cx[id] - nx;
        const dy = cy[id] - ny;
        let l = dx * dx + dy * dy;
        // Far enough: the whole cell acts from its centre (l > 0 here, as every cell has a width).
        if (far2[id] < l) {
          if (l < DISTANCE_MIN2) l = Math.sqrt(DISTANCE_MIN2 * l);
          const scale = (value[id] * alpha) / l;
          vx += dx * scale;
          vy += dy * scale;
          continue;
        }
        const first = point[id];
        if (first < 0) {
          for (let k = 0; k < 4; k += 1) {
            const c = child[4 * id + k];
            if (c >= 0) stack[top++] = c;
          }
          continue;
        }
        if (first === i && next[first] < 0) continue;
        let px = dx;
        let py = dy;
        if (px === 0) {
          px = jiggle(random);
          l += px * px;
        }
        if (py === 0) {
          py = jiggle(random);
          l += py * py;
        }
        if (l < DISTANCE_MIN2) l = Math.sqrt(DISTANCE_MIN2 * l);
        const scale = (strength * alpha) / l;
        for (let p = first; p >= 0; p = next[p]) {
          if (p === i) continue;
          vx += px * scale;
          vy += py * scale;
        }
      }
      node.vx = (node.vx ?? 0) + vx;
      node.vy = (node.vy ?? 0) + vy;
    }
  }) as Force<N>;

  force.initialize = (initial, source) => {
    nodes = initial;
    random = source;
    xs = new Float64Array(nodes.length);
    ys = new Float64Array(nodes.length);
  };
  return force;
}

/** Keeps nodes of one radius from overlapping, in a grid of cells one diameter wide. */
export function flatCollide<N extends ForceNode>(radius: number): Force<N> {
  let nodes: N[] = [];
  let random: () => number = Math.random;
  let xs = new Float64Array(0);
  let ys = new Float64Array(0);
  let cellOf = new Int32Array(0);
  let order = new Int32Array(0);
  let starts = new Int32Array(0);
  const reach = 2 * radius;
  const reach2 = reach * reach;
  // Bounds the grid when a few nodes fly far out; larger cells stay correct, only slower.
  const MAX_CELLS_PER_SIDE = 1024;

  const force = ((_alpha: number) => {
    const count = nodes.length;
    if (count === 0) return;
    let x0 = Infinity;
    let y0 = Infinity;
    let x1 = -Infinity;
    let y1 = -Infinity;
    for (let i = 0; i < count; i += 1) {
      const node = nodes[i];
      const x = node.x + (node.vx ?? 0);
      const y = node.y + (node.vy ?? 0);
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
    if (starts.length < cells + 1) starts = new Int32Array(cells + 1);
    else starts.fill(0, 0, cells + 1);
    for (let i = 0; i < count; i += 1) {
      const cell = Math.floor((ys[i] - y0) / size) * columns + Math.floor((xs[i] - x0) / size);
      cellOf[i] = cell;
      starts[cell + 1] += 1;
    }
    for (let c = 0; c < cells; c += 1) starts[c + 1] += starts[c];
    const fill = starts.slice(0, cells);
    for (let i = 0; i < count; i += 1) order[fill[cellOf[i]]++] = i;

    // Each pair once: a node against the nodes after it in its own cell and against every node of
    // the four cells that follow its cell (right, and the row below).
    const push = (i: number, j: number) => {
      const node = nodes[i];
      const other = nodes[j];
      let dx = xs[i] - other.x - (other.vx ?? 0);
      let dy = ys[i] - other.y - (other.vy ?? 0);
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
      node.vx = (node.vx ?? 0) + dx;
      node.vy = (node.vy ?? 0) + dy;
      other.vx = (other.vx ?? 0) - dx;
      other.vy = (other.vy ?? 0) - dy;
    };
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
  }) as Force<N>;

  force.initialize = (initial, source) => {
    nodes = initial;
    random = source;
    xs = new Float64Array(nodes.length);
    ys = new Float64Array(nodes.length);
    cellOf = new Int32Array(nodes.length);
    order = new Int32Array(nodes.length);
  };
  return force;
}
