import { useRef } from 'react';

// The value of the latest render, for callbacks that run later without being rebuilt.
export function useLatest<T>(value: T) {
  const ref = useRef(value);
  ref.current = value;
  return ref;
}
