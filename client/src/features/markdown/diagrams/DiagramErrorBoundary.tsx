import { Component, type ErrorInfo, type ReactNode } from 'react';
import { DiagramFailure, errorMessage } from './DiagramFailure';

interface DiagramErrorBoundaryProps {
  source: string;
  children?: ReactNode;
}

// A diagram that throws while rendering shows its failure in its own place; the rest of the
// document stays.
export class DiagramErrorBoundary extends Component<DiagramErrorBoundaryProps, { error: string | null }> {
  state = { error: null as string | null };

  static getDerivedStateFromError(error: unknown) {
    return { error: errorMessage(error, 'Unable to render diagram.') };
  }

  componentDidUpdate(previous: DiagramErrorBoundaryProps) {
    // Edited text gets another chance.
    if (previous.source !== this.props.source && this.state.error !== null) this.setState({ error: null });
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('Diagram failed to render', error, info.componentStack);
  }

  render() {
    if (this.state.error !== null) {
      return (
        <DiagramFailure
          data-diagram-state="error"
          message={`Diagram unavailable: ${this.state.error}`}
          source={this.props.source}
        />
      );
    }
    return this.props.children;
  }
}
