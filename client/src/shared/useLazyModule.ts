import { useEffect, useState } from 'react';
import { afterFrames } from './afterFrames';
import type { LazyModule } from './lazyModule';

/**
 * What the chunk gives once it is in, loading it while `wanted`; null until then. With
 * `afterDrawn` the load waits until the page has drawn what it shows now, and one frame more.
 */
export function useLazyModule<T>(module: LazyModule<T>, wanted: boolean, afterDrawn = false): T | null {
  const [value, setValue] = useState<T | null>(module.loaded);
  useEffect(() => {
    if (value !== null || !wanted) return undefined;
    let live = true;
    const load = () => {
      module.load().then(
        (arrived) => {
          if (live) setValue(() => arrived);
        },
        () => undefined,
      );
    };
    const stop = afterDrawn ? afterFrames(2, load) : (load(), undefined);
    return () => {
      live = false;
      stop?.();
    };
  }, [module, value, wanted, afterDrawn]);
  return value;
}
