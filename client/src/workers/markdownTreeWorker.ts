// Parses chunks of long documents off the page's thread: the source rewrites and the Markdown
// pipeline up to the HTML tree, which the page turns into elements.
import rehypeHighlight from 'rehype-highlight';
import { BASE_REHYPE_PLUGINS, chunkTreeJson } from '../lib/markdownTree';
import type { TreeRequest, TreeResponse } from '../lib/markdownTreePool';

const scope = self as unknown as DedicatedWorkerGlobalScope;
const PLUGINS = [...BASE_REHYPE_PLUGINS, rehypeHighlight];

scope.onmessage = (event: MessageEvent<TreeRequest>) => {
  const { id, text, wanted } = event.data;
  let response: TreeResponse;
  try {
    const tree = chunkTreeJson(text, PLUGINS);
    // A tree the page would let go unread only costs it the copy and the collection: the empty
    // text is the pool's RENDERED_TREE (the pool itself is not for the workers' bundle).
    response = { id, tree: wanted ? tree : '' };
  } catch (error) {
    response = { id, error: error instanceof Error ? error.message : String(error) };
  }
  scope.postMessage(response);
};
