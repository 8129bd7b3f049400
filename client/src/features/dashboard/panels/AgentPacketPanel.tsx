import type { Feature, Packet } from '../serverTypes';
import { HandoffPanel } from './HandoffPanel';
import { useCopyState } from './useCopyState';

interface AgentPacketPanelProps {
  feature: Feature | null;
  packet: Packet | null;
  loading: boolean;
  error: string | null;
  expanded: boolean;
  onToggle: () => void;
}

function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function packetFileName(packet: Packet): string {
  return `${textOf(packet.featureId) || textOf(packet.actionId) || 'agent-packet'}.json`;
}

function download(text: string, name: string) {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  const anchor = document.createElement('a');
  anchor.href = url;
  anchor.download = name;
  anchor.click();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

function PacketBody({ feature, packet, loading, error }: Omit<AgentPacketPanelProps, 'expanded' | 'onToggle'>) {
  const { state, copy } = useCopyState();
  if (!feature && !packet) {
    return <p className="server-muted">Select a feature or recommendation to generate its packet.</p>;
  }
  if (loading) return <p className="server-muted">Building the packet export...</p>;
  if (error) return <p className="server-error">Unable to load the machine-readable packet: {error}</p>;
  if (!packet) return null;
  const json = JSON.stringify(packet, null, 2);
  return (
    <div className="server-panel" style={{ padding: 0, border: 'none' }}>
      <div className="server-grid">
        <div className="server-box">
          <span className="server-muted">Kind</span>
          <strong>{textOf(packet.kind)}</strong>
        </div>
        <div className="server-box">
          <span className="server-muted">Scope target</span>
          <strong>{textOf(packet.featureId) || textOf(packet.actionId) || 'Unknown'}</strong>
        </div>
        <div className="server-box">
          <span className="server-muted">Confidence</span>
          <strong>{textOf(packet.confidence)}</strong>
        </div>
      </div>
      <div className="server-box">
        <div className="server-row" style={{ justifyContent: 'space-between' }}>
          <h4>JSON packet</h4>
          <span className="server-row">
            <button type="button" className="server-button" onClick={() => void copy(json)}>
              {state === 'copied' ? 'Copied' : 'Copy packet'}
            </button>
            <button type="button" className="server-button" onClick={() => download(json, packetFileName(packet))}>
              Download JSON
            </button>
          </span>
        </div>
        {state === 'failed' && (
          <p className="server-muted" role="status">
            Copy is unavailable in this environment. The JSON packet is still visible for manual use.
          </p>
        )}
        <pre className="server-pre">{json}</pre>
      </div>
    </div>
  );
}

export function AgentPacketPanel({ expanded, onToggle, ...body }: AgentPacketPanelProps) {
  return (
    <HandoffPanel
      chip="Machine-readable packet"
      title={body.feature ? `${body.feature.id} packet` : 'Agent packet'}
      description="Stable JSON export for agent execution, scoped from repository-backed guidance instead of freeform prompt cleanup."
      openLabel="Open packet"
      hideLabel="Hide packet"
      collapsedText="Open the packet to inspect or copy the exact JSON contract that can be handed to an agent or downstream workflow."
      expanded={expanded}
      onToggle={onToggle}
    >
      <PacketBody {...body} />
    </HandoffPanel>
  );
}
