// Parses chunks of long documents off the page's thread: the source rewrites and the Markdown
// pipeline up to the HTML tree, which the page turns into elements.
import rehypeHighlight from 'rehype-highlight';
import { BASE_REHYPE_PLUGINS, chunkTreeJson } from './markdownTree';
import type { TreeRequest, TreeResponse } from './markdownTreePool';

const scope = self as unknown as DedicatedWorkerGlobalScope;
const PLUGINS = [...BASE_REHYPE_PLUGINS, rehypeHighlight];

scope.onmessage = (event: MessageEvent<TreeRequest>) => {
  const { id, text } = event.data;
  let response: TreeResponse;
  try {
    response = { id, tree: chunkTreeJson(text, PLUGINS) };
  } catch (error) {
    response = { id, error: error instanceof Error ? error.message : String(error) };
  }
  scope.postMessage(response);
};
