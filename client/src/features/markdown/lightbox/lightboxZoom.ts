export const MIN_ZOOM = 0.5;
export const MAX_ZOOM = 4;
const ZOOM_STEP = 0.25;

const twoDecimals = (value: number) => Math.round(value * 100) / 100;

export const zoomIn = (zoom: number) => Math.min(MAX_ZOOM, twoDecimals(zoom + ZOOM_STEP));
export const zoomOut = (zoom: number) => Math.max(MIN_ZOOM, twoDecimals(zoom - ZOOM_STEP));
