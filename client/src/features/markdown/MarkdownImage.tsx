import type { CSSProperties, JSX } from 'react';
import type { ExtraProps } from 'react-markdown';
import { assetUrl, resolveDocTarget } from '../../shared/bridge/docPaths';
import { useMarkdownRender } from './MarkdownRenderContext';
import { ZoomableMedia } from './lightbox/ZoomableMedia';

type ImageProps = JSX.IntrinsicElements['img'] & ExtraProps;

const FRAME_STYLE: CSSProperties = { display: 'block', width: 'fit-content', maxWidth: '100%', margin: '16px auto' };
const IMAGE_STYLE: CSSProperties = {
  display: 'block',
  maxWidth: '100%',
  height: 'auto',
  borderRadius: 8,
  border: '1px solid var(--border)',
  background: 'var(--bg-elevated)',
};

export function imageSource(
  src: string,
  render: { basePath: string; projectRoot?: string | null; activeProjectId: string | null },
): string {
  if (src === '' || /^https?:\/\//i.test(src)) return src;
  const { path } = resolveDocTarget(render.basePath, src, render.projectRoot);
  return assetUrl(path, render.activeProjectId);
}

export function MarkdownImage({ node: _node, src, alt, style, ...rest }: ImageProps) {
  const render = useMarkdownRender();
  const url = imageSource(typeof src === 'string' ? src : '', render);
  return (
    <ZoomableMedia as="span" style={FRAME_STYLE} lightboxPayload={{ type: 'image', src: url, alt: alt ?? '' }}>
      <img {...rest} src={url || undefined} alt={alt ?? ''} style={{ ...IMAGE_STYLE, ...style }} />
    </ZoomableMedia>
  );
}
