import '@testing-library/jest-dom/vitest';
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';
import { markdownPipeline } from '../features/markdown/markdownPipeline';
import { uninstallFakeHost } from './fakeHost';

// The page loads the Markdown pipeline's chunk on first use; tests render with it in from the start.
await markdownPipeline.load();

afterEach(() => {
  cleanup();
  uninstallFakeHost();
  window.localStorage.clear();
  window.sessionStorage.clear();
});
