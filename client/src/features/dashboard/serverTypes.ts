// Answers of the dashboard server of the browser setting. Every field is optional: the server is
// outside this program and its answers are read defensively.
export interface Feature {
  id: string;
  name?: string;
  description?: string;
  status?: string;
  priority?: string;
  evidence?: string;
  dependencies?: unknown;
  acceptance_criteria?: unknown;
  test_steps?: unknown;
  doc?: string;
}

export interface FeatureStats {
  total: number;
  done: number;
  inProgress: number;
  notStarted: number;
  fail: number;
  completionPercent: number;
}

export interface NextAction {
  id: string;
  kind?: string;
  featureId?: string;
  title?: string;
  reason?: string;
  owner?: string;
  confidence?: string;
  evidence?: string[];
  inputs?: { docs?: string[]; files?: string[]; verification?: string[] };
  feedback?: { latestOutcome?: string };
}

export interface ReadinessSignal {
  id?: string;
  severity?: string;
  title?: string;
  detail?: string;
  evidence?: string[];
}

export interface Readiness {
  state?: string;
  confidence?: string;
  summary?: string;
  signals?: ReadinessSignal[];
}

export interface VerificationCheck {
  id: string;
  label?: string;
  status?: string;
  command?: string;
  recordedAt?: string;
  summary?: string;
}

export interface VerificationMemory {
  checks?: VerificationCheck[];
}

export interface HarnessAnalysis {
  state?: string;
  summary?: string;
  overallScore?: number;
  recommendedFocus?: string;
  dimensions?: { id: string; label?: string; score?: number; summary?: string }[];
  findings?: { id: string; title?: string; detail?: string }[];
}

export interface Guidance {
  state?: string;
  confidence?: string;
  title?: string;
  summary?: string;
  nextStep?: string;
  reason?: string;
  unmetAcceptanceCriteria?: string[];
  pendingDependencies?: { id: string; status?: string; name?: string }[];
  relevantDocs?: string[];
  relevantFiles?: string[];
  verificationTargets?: string[];
  recentContext?: string[];
}

export interface Brief {
  state?: string;
  confidence?: string;
  goal?: string;
  nextStep?: string;
  scope?: { inScope?: string[]; outOfScope?: string[] };
  relevantDocs?: string[];
  targetFiles?: string[];
  verification?: string[];
  doneCriteria?: string[];
  risks?: string[];
  ownership?: { agent?: string[]; human?: string[]; shared?: string[] };
  pasteText?: string;
}

export type Packet = Record<string, unknown>;
