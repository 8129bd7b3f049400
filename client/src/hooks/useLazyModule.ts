import { useEffect, useState } from 'react';
import { runInSlices } from '../lib/backgroundSlices';
import type { LazyModule } from '../lib/lazyModule';

/**
 * What the chunk gives once it is in, loading it while `wanted`; null until then. With
 * `afterFrame` the load waits until the page has drawn what it shows now.
 */
export function useLazyModule<T>(module: LazyModule<T>, wanted: boolean, afterFrame = false): T | null {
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
    const stop = afterFrame ? runInSlices(() => true, load) : (load(), undefined);
    return () => {
      live = false;
      stop?.();
    };
  }, [module, value, wanted, afterFrame]);
  return value;
}
