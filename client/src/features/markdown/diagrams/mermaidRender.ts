import type { Mermaid, RenderResult } from 'mermaid';
import { loadMermaid } from './mermaidLoader';
import { mermaidThemeVariables } from './mermaidTheme';

export function mermaidConfig(theme: string) {
  return {
    startOnLoad: false,
    securityLevel: 'strict' as const,
    suppressErrorRendering: true,
    theme: 'base' as const,
    themeVariables: mermaidThemeVariables(theme),
  };
}

let queue: Promise<unknown> = Promise.resolve();

function nextTask(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

/**
 * Renders one chart. Mermaid's settings are global, so renders run one at a time, each after its
 * own initialize; between two renders the page gets a turn (input, scrolling, painting text).
 */
export function renderMermaid(
  id: string,
  chart: string,
  theme: string,
  { load = loadMermaid, wanted = () => true }: { load?: () => Promise<Mermaid>; wanted?: () => boolean } = {},
): Promise<RenderResult | null> {
  const run = async () => {
    const mermaid = await load();
    await nextTask();
    // A block that went away or changed while it waited does no work.
    if (!wanted()) return null;
    mermaid.initialize(mermaidConfig(theme));
    return mermaid.render(id, chart);
  };
  const result = queue.then(run, run);
  queue = result.catch(() => undefined);
  return result;
}
