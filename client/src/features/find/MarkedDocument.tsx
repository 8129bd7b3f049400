import { Component, type ReactNode } from 'react';
import type { FindMarker } from './findMarker';

interface MarkedDocumentProps {
  /** The text being rendered; a new one starts a new rendering. */
  content: string;
  /** The find marks on the rendering, when find in document is in use. */
  marker?: FindMarker | null;
  children: ReactNode;
}

interface MarkedDocumentState {
  error: Error | null;
  failedContent: string | null;
}

/**
 * Around the rendered document: takes the find marks off before React commits a new rendering
 * and puts them back after it, and catches a rendering that fails so that the rest of the page
 * stays usable; the next text tries again.
 */
export class MarkedDocument extends Component<MarkedDocumentProps, MarkedDocumentState> {
  state: MarkedDocumentState = { error: null, failedContent: null };

  static getDerivedStateFromError(error: Error): Partial<MarkedDocumentState> {
    return { error };
  }

  static getDerivedStateFromProps(
    props: MarkedDocumentProps,
    state: MarkedDocumentState,
  ): Partial<MarkedDocumentState> | null {
    if (state.error && state.failedContent === null) return { failedContent: props.content };
    if (state.error && state.failedContent !== props.content) return { error: null, failedContent: null };
    return null;
  }

  // Runs before React touches the DOM for this update.
  getSnapshotBeforeUpdate(previous: MarkedDocumentProps): boolean {
    const renewed = previous.content !== this.props.content || previous.marker !== this.props.marker;
    if (renewed) previous.marker?.beforeCommit();
    return renewed;
  }

  componentDidUpdate(_previous: MarkedDocumentProps, _state: MarkedDocumentState, renewed: boolean): void {
    if (renewed) this.props.marker?.afterCommit();
  }

  render(): ReactNode {
    const { error } = this.state;
    if (error) {
      return (
        <div role="alert" style={{ color: 'var(--status-fail)', fontSize: 13 }}>
          The document could not be shown: {error.message}
        </div>
      );
    }
    return this.props.children;
  }
}
