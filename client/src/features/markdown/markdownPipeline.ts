// The page's Markdown pipeline is a chunk of its own: raw HTML's parser and GitHub's extensions
// weigh a third of the start's code, and a start that shows the tree it kept needs neither
// before its first frame. The workers bring the pipeline with them.
import { lazyModule } from '../../shared/lazyModule';

export type MarkdownPipeline = typeof import('./chunks/markdownTree');

export const markdownPipeline = lazyModule<MarkdownPipeline>(() => import('./chunks/markdownTree'));
