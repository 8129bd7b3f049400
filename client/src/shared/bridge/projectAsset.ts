// URLs of files inside a project, served by the program's "project-asset" scheme.
import { desktopHost, isDesktopApp } from './desktopHost';
import { invokeCommand } from './api';

const PROJECT_ASSET_SCHEME = 'project-asset';

// The host's conversion, or the same form when no host is present.
function convertFileSrc(path: string, scheme: string): string {
  const host = desktopHost();
  return host ? host.convertFileSrc(path, scheme) : `${scheme}://localhost/${encodeURIComponent(path)}`;
}

export function projectAssetUrl(path?: string | null, projectId?: string | null): string {
  return convertFileSrc(`${projectId ?? ''}/${path ?? ''}`, PROJECT_ASSET_SCHEME);
}

export function projectAssetBase(): string {
  return convertFileSrc('', PROJECT_ASSET_SCHEME);
}

export function isProjectAssetUrl(value: unknown): value is string {
  return isDesktopApp() && typeof value === 'string' && value.startsWith(projectAssetBase());
}

export interface ProjectAssetRef {
  projectId: string;
  path: string;
}

export function parseProjectAssetUrl(url: unknown): ProjectAssetRef | null {
  if (!isProjectAssetUrl(url)) return null;
  let text: string;
  try {
    text = decodeURIComponent(url.slice(projectAssetBase().length));
  } catch {
    return null;
  }
  const slash = text.indexOf('/');
  if (slash < 0) return { projectId: '', path: text };
  return { projectId: text.slice(0, slash), path: text.slice(slash + 1) };
}

interface AssetData {
  mime: string;
  base64: string;
}

export async function projectAssetToDataUrl(url: unknown): Promise<string | null> {
  const ref = parseProjectAssetUrl(url);
  if (!ref) return null;
  try {
    const asset = await invokeCommand<AssetData>('read_markdown_asset', {
      projectId: ref.projectId === '' ? null : ref.projectId,
      path: ref.path,
    });
    if (typeof asset?.mime !== 'string' || typeof asset?.base64 !== 'string') return null;
    return `data:${asset.mime};base64,${asset.base64}`;
  } catch {
    return null;
  }
}
