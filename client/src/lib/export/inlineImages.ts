import { isProjectAssetUrl, projectAssetToDataUrl } from '../projectAsset';
import { fetchAsDataUrl } from './base64';

const IMAGE_SOURCE = /<img\b[^>]*?\ssrc="([^"]*)"/gi;
const SERVER_ASSET_ROUTE = '/api/markdown-files/asset/';

// The markup carries attribute values HTML-escaped; the file is fetched by the URL they stand for.
function decodeAttribute(value: string): string {
  return value
    .replace(/&quot;/g, '"')
    .replace(/&#39;|&#x27;/g, "'")
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&amp;/g, '&');
}

async function toDataUrl(url: string): Promise<string | null> {
  try {
    return isProjectAssetUrl(url) ? await projectAssetToDataUrl(url) : await fetchAsDataUrl(url);
  } catch {
    return null;
  }
}

/** The markup with every project image written as a data URL; one that cannot be read keeps its URL. */
export async function inlineImages(markup: string): Promise<string> {
  if (!markup) return markup;
  const written = new Set<string>();
  for (const match of markup.matchAll(IMAGE_SOURCE)) {
    const url = decodeAttribute(match[1]);
    if (url.includes(SERVER_ASSET_ROUTE) || isProjectAssetUrl(url)) written.add(match[1]);
  }
  if (written.size === 0) return markup;
  const converted = await Promise.all([...written].map(async (value) => [value, await toDataUrl(decodeAttribute(value))] as const));
  let result = markup;
  for (const [value, dataUrl] of converted) {
    if (dataUrl) result = result.split(`src="${value}"`).join(`src="${dataUrl}"`);
  }
  return result;
}
