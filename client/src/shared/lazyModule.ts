// A chunk of the page's code that loads on first use, so that the start does without it.

export interface LazyModule<T> {
  /** What the chunk gives, once it is in; null before. */
  loaded(): T | null;
  /** The one load of the chunk; after a failure the next call tries again. */
  load(): Promise<T>;
}

export function lazyModule<T>(importChunk: () => Promise<T>): LazyModule<T> {
  let value: T | null = null;
  let loading: Promise<T> | null = null;
  return {
    loaded: () => value,
    load: () => {
      loading ??= importChunk().then(
        (arrived) => (value = arrived),
        (error: unknown) => {
          loading = null;
          throw error;
        },
      );
      return loading;
    },
  };
}
