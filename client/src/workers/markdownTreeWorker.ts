// Parses chunks of long documents off the page's thread: the source rewrites and the Markdown
// pipeline up to the HTML tree, which the page turns into elements.
import rehypeHighlight from 'rehype-highlight';
import { BASE_REHYPE_PLUGINS, chunkTree, chunkTreeJson } from '../lib/markdownTree';
import type { TreeRequest, TreeResponse } from '../lib/markdownTreePool';

const scope = self as unknown as DedicatedWorkerGlobalScope;
const PLUGINS = [...BASE_REHYPE_PLUGINS, rehypeHighlight];

scope.onmessage = (event: MessageEvent<TreeRequest>) => {
  const { id, text, wanted } = event.data;
  let response: TreeResponse;
  try {
    // A tree the page would let go unread is parsed but neither written out nor sent: the empty
    // text is the pool's RENDERED_TREE (the pool itself is not for the workers' bundle).
    if (wanted) response = { id, tree: chunkTreeJson(text, PLUGINS) };
    else {
      chunkTree(text, PLUGINS);
      response = { id, tree: '' };
    }
  } catch (error) {
    response = { id, error: error instanceof Error ? error.message : String(error) };
  }
  scope.postMessage(response);
};
