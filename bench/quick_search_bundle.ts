// What the web view benchmark bundles: the search functions and the worker's engine.
export * from '../client/src/lib/quickSearch';
export { QuickSearchEngine } from '../client/src/lib/quickSearchEngine';
