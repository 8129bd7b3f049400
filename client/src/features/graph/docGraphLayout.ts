// The document graph's force layout as a message handler, apart from the worker's globals so that
// the steps can be driven by any scheduler.
import { forceCenter, forceLink, forceSimulation, forceX, forceY, type Simulation } from 'd3-force-3d';
import { flatCollide, flatManyBody } from './layoutForces';

export const LAYOUT = {
  INITIAL_SPREAD: 0.14,
  LINK_DISTANCE: 28,
  LINK_STRENGTH: 1,
  CHARGE_STRENGTH: -60,
  COLLIDE_RADIUS: 11,
  CENTER_STRENGTH: 0.035,
  ALPHA_DECAY: 0.024,
  VELOCITY_DECAY: 0.42,
} as const;

const TICK_INTERVAL_MS = 16;
const REHEAT_ALPHA = 0.5;
const PIN_ALPHA = 0.3;

export interface LayoutNodeInput {
  id: string;
  linkCount: number;
}

export interface LayoutLinkInput {
  source: string;
  target: string;
}

export type LayoutRequest =
  | { type: 'init'; data: { nodeList: LayoutNodeInput[]; linkList: LayoutLinkInput[]; width: number; height: number } }
  | { type: 'reheat'; data?: undefined }
  | { type: 'stop'; data?: undefined }
  | { type: 'pin'; data: { id: string; x: number; y: number } }
  | { type: 'unpin'; data: { id: string } };

export type LayoutReply = { type: 'tick'; positions: Float32Array } | { type: 'end' };

export interface LayoutHost {
  /** Sends a reply; the transfer list hands the position buffer over instead of copying it. */
  post(reply: LayoutReply, transfer: Transferable[]): void;
  /** Runs the callback later; the answer cancels it. */
  schedule(callback: () => void, delayMs: number): () => void;
  random?: () => number;
}

interface LayoutNode extends LayoutNodeInput {
  x: number;
  y: number;
  vx?: number;
  vy?: number;
  fx?: number | null;
  fy?: number | null;
}

export function createDocGraphLayout(host: LayoutHost): (request: LayoutRequest) => void {
  const random = host.random ?? Math.random;
  const now = () => (typeof performance === 'undefined' ? Date.now() : performance.now());
  let simulation: Simulation<LayoutNode> | null = null;
  let nodes: LayoutNode[] = [];
  let running = false;
  let cancelNext: (() => void) | null = null;

  function cancelScheduled() {
    cancelNext?.();
    cancelNext = null;
  }

  function tick() {
    cancelNext = null;
    if (!running || !simulation) return;
    const started = now();
    simulation.tick();
    const positions = new Float32Array(nodes.length * 2);
    nodes.forEach((node, i) => {
      positions[2 * i] = node.x;
      positions[2 * i + 1] = node.y;
    });
    host.post({ type: 'tick', positions }, [positions.buffer]);
    if (simulation.alpha() > simulation.alphaMin()) {
      // Ticks start 16 ms apart: the step's own time is taken from the wait.
      cancelNext = host.schedule(tick, Math.max(0, TICK_INTERVAL_MS - (now() - started)));
    } else {
      running = false;
      host.post({ type: 'end' }, []);
    }
  }

  // A restart replaces a tick that is still waiting, so only one chain of ticks ever runs.
  function run() {
    cancelScheduled();
    running = true;
    tick();
  }

  function find(id: string): LayoutNode | undefined {
    return nodes.find((node) => node.id === id);
  }

  return (request) => {
    switch (request.type) {
      case 'init': {
        const { nodeList, linkList, width, height } = request.data;
        // Built as literals: objects made by spreading reach their fields several times slower,
        // and every force walks all of them each tick.
        const fresh: LayoutNode[] = nodeList.map(({ id, linkCount }) => ({
          id,
          linkCount,
          x: (random() - 0.5) * width * LAYOUT.INITIAL_SPREAD,
          y: (random() - 0.5) * height * LAYOUT.INITIAL_SPREAD,
        }));
        const links = linkList.map(({ source, target }) => ({ source, target }));
        simulation?.stop();
        cancelScheduled();
        running = false;
        simulation = null;
        nodes = fresh;
        simulation = forceSimulation(fresh, 2)
          .force(
            'link',
            forceLink(links)
              .id((node: LayoutNode) => node.id)
              .distance(LAYOUT.LINK_DISTANCE)
              .strength(LAYOUT.LINK_STRENGTH),
          )
          .force('charge', flatManyBody<LayoutNode>(LAYOUT.CHARGE_STRENGTH))
          .force('center', forceCenter(0, 0))
          .force('x', forceX(0).strength(LAYOUT.CENTER_STRENGTH))
          .force('y', forceY(0).strength(LAYOUT.CENTER_STRENGTH))
          .force('collide', flatCollide<LayoutNode>(LAYOUT.COLLIDE_RADIUS))
          .alphaDecay(LAYOUT.ALPHA_DECAY)
          .velocityDecay(LAYOUT.VELOCITY_DECAY)
          .stop();
        run();
        return;
      }
      case 'reheat':
        if (!simulation) return;
        simulation.alpha(REHEAT_ALPHA).restart().stop();
        run();
        return;
      case 'stop':
        running = false;
        cancelScheduled();
        return;
      case 'pin': {
        const node = find(request.data.id);
        if (!node) return;
        node.fx = request.data.x;
        node.fy = request.data.y;
        if (simulation && !running) {
          simulation.alpha(PIN_ALPHA);
          run();
        }
        return;
      }
      case 'unpin': {
        const node = find(request.data.id);
        if (!node) return;
        node.fx = null;
        node.fy = null;
        return;
      }
      default:
        return;
    }
  };
}
