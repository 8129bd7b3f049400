// The part of d3-force-3d's API that the layout worker uses (the package ships no types).
declare module 'd3-force-3d' {
  export interface SimulationNode {
    x?: number;
    y?: number;
    vx?: number;
    vy?: number;
    fx?: number | null;
    fy?: number | null;
  }

  export interface Force {
    (alpha: number): void;
  }

  export interface Simulation<N extends SimulationNode> {
    force(name: string, force: unknown): this;
    alpha(): number;
    alpha(value: number): this;
    alphaMin(): number;
    alphaDecay(value: number): this;
    velocityDecay(value: number): this;
    tick(iterations?: number): this;
    restart(): this;
    stop(): this;
    nodes(): N[];
  }

  export interface LinkForce<L> extends Force {
    id(accessor: (node: never) => string): this;
    distance(value: number): this;
    strength(value: number): this;
    links(): L[];
  }

  export interface StrengthForce extends Force {
    strength(value: number): this;
  }

  export function forceSimulation<N extends SimulationNode>(nodes?: N[], numDimensions?: number): Simulation<N>;
  export function forceLink<L>(links?: L[]): LinkForce<L>;
  export function forceManyBody(): StrengthForce;
  export function forceCenter(x?: number, y?: number, z?: number): Force;
  export function forceX(x?: number): StrengthForce;
  export function forceY(y?: number): StrengthForce;
  export function forceCollide(radius?: number): Force;
}
