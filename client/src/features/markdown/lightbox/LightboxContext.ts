import { createContext, useContext, type ReactNode } from 'react';

export interface LightboxPayload {
  type: 'image' | 'html' | 'node';
  src?: string;
  html?: string;
  node?: ReactNode;
  alt?: string;
}

export interface LightboxContextValue {
  open: (payload: LightboxPayload) => void;
  close: () => void;
}

// Provided by the lightbox around a rendered document; null outside one.
export const LightboxContext = createContext<LightboxContextValue | null>(null);

export function useLightbox(): LightboxContextValue | null {
  return useContext(LightboxContext);
}
