// The page's React tree, a chunk of its own: the entry imports it after sending the start's requests.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import App from './App';

export function renderApp(root: HTMLElement): void {
  createRoot(root).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
