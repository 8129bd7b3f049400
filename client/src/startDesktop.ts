// Imported first, so that the desktop page's first requests go out before the other modules run.
import { isDesktopApp } from './lib/api';
import { startDesktopPage } from './lib/desktopStart';

if (isDesktopApp()) void startDesktopPage();
