import { isProjectAssetUrl, parseProjectAssetUrl, projectAssetToDataUrl } from '../../shared/bridge/projectAsset';
import { fetchAsDataUrl } from './base64';

const IMAGE_SOURCE = /<img\b[^>]*?\ssrc="([^"]*)"/gi;
const SERVER_ASSET_ROUTE = '/api/markdown-files/asset/';

// A document may name any project file as an image (a ".env", a key): only files whose type is an
// image are read into the page, by name before and by the type read after.
const IMAGE_EXTENSIONS: ReadonlySet<string> = new Set([
  'apng',
  'avif',
  'bmp',
  'gif',
  'ico',
  'jpeg',
  'jpg',
  'png',
  'svg',
  'tif',
  'tiff',
  'webp',
]);

export function isImagePath(path: string): boolean {
  const name = path.slice(path.lastIndexOf('/') + 1);
  const dot = name.lastIndexOf('.');
  return dot > 0 && IMAGE_EXTENSIONS.has(name.slice(dot + 1).toLowerCase());
}

// The file's path, without the query or fragment an address may carry.
function assetPath(url: string): string | null {
  const address = url.split(/[?#]/)[0];
  const at = address.indexOf(SERVER_ASSET_ROUTE);
  const path = at < 0 ? '' : address.slice(at + SERVER_ASSET_ROUTE.length);
  if (isProjectAssetUrl(address)) return parseProjectAssetUrl(address)?.path ?? null;
  if (at < 0) return null;
  try {
    return path.split('/').map(decodeURIComponent).join('/');
  } catch {
    return null;
  }
}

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
    const dataUrl = isProjectAssetUrl(url) ? await projectAssetToDataUrl(url) : await fetchAsDataUrl(url);
    return dataUrl && /^data:image\//i.test(dataUrl) ? dataUrl : null;
  } catch {
    return null;
  }
}

/** The markup with every project image written as a data URL; one that cannot be read, or is no image, keeps its URL. */
export async function inlineImages(markup: string): Promise<string> {
  if (!markup) return markup;
  const written = new Set<string>();
  for (const match of markup.matchAll(IMAGE_SOURCE)) {
    const url = decodeAttribute(match[1]);
    const path = assetPath(url);
    if (path !== null && isImagePath(path)) written.add(match[1]);
  }
  if (written.size === 0) return markup;
  const converted = await Promise.all(
    [...written].map(async (value) => [value, await toDataUrl(decodeAttribute(value))] as const),
  );
  let result = markup;
  for (const [value, dataUrl] of converted) {
    if (dataUrl) result = result.split(`src="${value}"`).join(`src="${dataUrl}"`);
  }
  return result;
}
