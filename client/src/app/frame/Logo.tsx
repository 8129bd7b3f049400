interface LogoProps {
  variant?: 'mark' | 'tile';
  size?: number;
  title?: string;
}

const STROKES = [
  [440, 232, 360, 792],
  [664, 232, 584, 792],
  [232, 400, 792, 400],
  [232, 624, 792, 624],
] as const;
const NODES = [
  [416, 400],
  [384, 624],
  [608, 624],
] as const;
const HOT_NODE = [640, 400] as const;

// The tile is the app icon and keeps its own colours; the mark follows the theme.
const LOOKS = {
  mark: {
    viewBox: '160 160 704 704',
    stroke: 72,
    radius: 90,
    ring: 30,
    line: 'var(--logo-line)',
    ringColour: 'var(--logo-ring)',
    hot: 'var(--logo-hot)',
  },
  tile: {
    viewBox: '0 0 1024 1024',
    stroke: 60,
    radius: 78,
    ring: 26,
    line: '#7dd3fc',
    ringColour: '#0b1a30',
    hot: '#fbbf24',
  },
} as const;

export function Logo({ variant = 'mark', size = 32, title }: LogoProps) {
  const look = LOOKS[variant];
  const labelled = title !== undefined && title !== '';
  return (
    <svg
      width={size}
      height={size}
      viewBox={look.viewBox}
      xmlns="http://www.w3.org/2000/svg"
      role={labelled ? 'img' : undefined}
      aria-label={labelled ? title : undefined}
      aria-hidden={labelled ? undefined : true}
      className={`logo logo--${variant}`}
    >
      {labelled && <title>{title}</title>}
      {variant === 'tile' && <rect width="1024" height="1024" rx="232" ry="232" fill="#07111f" />}
      <g stroke={look.line} strokeWidth={look.stroke} strokeLinecap="round" fill="none">
        {STROKES.map(([x1, y1, x2, y2]) => (
          <line key={`${x1}-${y1}`} x1={x1} y1={y1} x2={x2} y2={y2} />
        ))}
      </g>
      <g stroke={look.ringColour} strokeWidth={look.ring}>
        {NODES.map(([cx, cy]) => (
          <circle key={`${cx}-${cy}`} cx={cx} cy={cy} r={look.radius} fill={look.line} />
        ))}
        <circle cx={HOT_NODE[0]} cy={HOT_NODE[1]} r={look.radius} fill={look.hot} />
      </g>
    </svg>
  );
}
