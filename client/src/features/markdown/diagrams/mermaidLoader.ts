import type { Mermaid } from 'mermaid';

type MermaidImporter = () => Promise<{ default: Mermaid }>;

// A loader that imports the library once and shares the module; a failed import is forgotten so
// that the next diagram tries again.
export function createMermaidLoader(importer: MermaidImporter): () => Promise<Mermaid> {
  let loading: Promise<Mermaid> | null = null;
  return () => {
    if (!loading) {
      loading = importer().then(
        (module) => module.default,
        (error: unknown) => {
          loading = null;
          throw error;
        },
      );
    }
    return loading;
  };
}

/** The Mermaid library, built as chunks of its own and fetched on first use. */
export const loadMermaid = createMermaidLoader(() => import('mermaid'));
