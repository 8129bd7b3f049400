import { createContext } from 'react';

// The top bar's slot element, where a page may portal its own toolbar; null until mounted.
export const TopbarSlotContext = createContext<HTMLElement | null>(null);
