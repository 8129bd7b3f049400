// This module's own address names the build (the file name holds its hash): what one build kept
// of its own output is no use to another. Under the dev server the code changes while its
// addresses stay: null there, and nothing is kept.
const MODE = (import.meta as ImportMeta & { env?: { MODE?: string } }).env?.MODE;
export const BUILD: string | null = MODE === 'development' ? null : import.meta.url;
