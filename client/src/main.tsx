import { pageStarted } from './app/startDesktop';
import '@fontsource/syne/400.css';
import '@fontsource/syne/500.css';
import '@fontsource/syne/600.css';
import '@fontsource/syne/700.css';
import '@fontsource/syne/800.css';
import '@fontsource/jetbrains-mono/400.css';
import '@fontsource/jetbrains-mono/500.css';
import '@fontsource/jetbrains-mono/600.css';
import './app/styles.css';
import './features/markdown/lightbox/lightbox.css';
import './features/markdown/markdownBlocks.css';
import { showStartScreen } from './features/start/startScreen';
import { applyTheme, readStoredTheme } from './shared/theme/themes';

// Before the first render, so that its layout resolves the styles once, in the stored theme.
applyTheme(readStoredTheme());

// The page's script is fetched and compiled while the start's requests are out: this module only
// sends them. One first render with the start's answers in, rather than one per answer. A kept
// first screen is drawn before: the script's compiling would hold its frames back.
const root = document.getElementById('root')!;
const app = showStartScreen(root).then(() => import('./app/renderApp'));
void Promise.all([app, pageStarted]).then(([{ renderApp }]) => renderApp(root));
