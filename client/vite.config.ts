/// <reference types="vitest" />
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';

// Workers have no DOM: the Markdown parser's entity decoder comes in its build without one there.
const DECODER = 'decode-named-character-reference';
const workerDecoder = {
  name: 'worker-entity-decoder',
  enforce: 'pre' as const,
  resolveId: (source: string) =>
    source === DECODER ? fileURLToPath(new URL(`./node_modules/${DECODER}/index.js`, import.meta.url)) : null,
};

export default defineConfig({
  plugins: [react()],
  base: '/',
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The program embeds the files; keep them as they are (no inline data URLs for scripts).
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
    // The entry imports the React tree's chunk at once: a preload link beside that import made
    // WebKit fetch the chunk twice, and both fetches went through the window's thread.
    modulePreload: {
      resolveDependencies: (_file: string, deps: string[]) =>
        deps.filter((dep) => !/(^|\/)renderApp-[^/]*\.js$/.test(dep)),
    },
  },
  worker: { plugins: () => [workerDecoder] },
  server: { port: 1420, strictPort: true },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/test/setup.ts'],
    // The Markdown blocks' and the lightbox's rules are read as text by the export as well.
    css: { include: [/markdownBlocks\.css/, /lightbox\.css/] },
  },
});
