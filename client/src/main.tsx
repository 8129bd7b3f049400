import { pageStarted } from './startDesktop';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '@fontsource/syne/400.css';
import '@fontsource/syne/500.css';
import '@fontsource/syne/600.css';
import '@fontsource/syne/700.css';
import '@fontsource/syne/800.css';
import '@fontsource/jetbrains-mono/400.css';
import '@fontsource/jetbrains-mono/500.css';
import '@fontsource/jetbrains-mono/600.css';
import './styles.css';
import './components/markdown/markdownBlocks.css';
import App from './App';
import { applyTheme, readStoredTheme } from './lib/themes';

// Before the first render, so that its layout resolves the styles once, in the stored theme.
applyTheme(readStoredTheme());

// One first render with the start's answers in, rather than one per answer.
void pageStarted.then(() =>
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <App />
    </StrictMode>,
  ),
);
