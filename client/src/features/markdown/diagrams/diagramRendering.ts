/** A diagram block rendered beforehand for the exported page: its SVG, or why there is none. */
export interface DiagramRendering {
  svg?: string;
  error?: string;
}
