import { forwardRef, useState } from 'react';
import { AiAssistPanel, type AiAssistAction } from '../panels/AiAssistPanel';
import { useHarnessBootstrap } from '../useHarnessBootstrap';
import { useHarnessRetrofit } from '../useHarnessRetrofit';
import { HarnessPlanSection } from './HarnessPlanSection';
import '../panels/serverPanels.css';

const PROJECT_ACTIONS: AiAssistAction[] = [
  {
    id: 'review-project-setup',
    label: 'Review project set-up',
    description: 'Ask which harness files are missing or stale for the active project.',
    request: {
      task: 'repo-qa',
      prompt:
        'Review the harness set-up of the active project: which tracked files are missing or stale, and what should be bootstrapped or retrofitted first.',
      selectedPaths: ['progress.md', 'feature_list.json', 'package.json'],
    },
  },
];

function presetId(preset: Record<string, unknown>, index: number): string {
  return typeof preset.id === 'string' ? preset.id : String(index);
}

function presetLabel(preset: Record<string, unknown>, index: number): string {
  return typeof preset.label === 'string'
    ? preset.label
    : typeof preset.name === 'string'
      ? preset.name
      : presetId(preset, index);
}

export function ProjectAssistant() {
  return (
    <AiAssistPanel
      title="Ask about the project's harness before generating files."
      surface="projects"
      actions={PROJECT_ACTIONS}
    />
  );
}

// The dashboard server's harness wizards: bootstrap a new project, retrofit an existing one.
export const ProjectHarnessSections = forwardRef<HTMLDivElement>(function ProjectHarnessSections(_props, ref) {
  const bootstrap = useHarnessBootstrap();
  const retrofit = useHarnessRetrofit();
  const [preset, setPreset] = useState('');
  const options = preset ? { preset } : {};
  return (
    <div className="server-page" ref={ref}>
      <HarnessPlanSection
        title="Harness bootstrap"
        description="Generate the starter harness files for the active project, review the plan, then apply it."
        plan={bootstrap.plan}
        planLoading={bootstrap.planLoading}
        planSaving={bootstrap.planSaving}
        planError={bootstrap.planError}
        previewLabel="Preview bootstrap"
        applyLabel="Apply bootstrap"
        onPreview={() => bootstrap.preview(options)}
        onApply={() => bootstrap.apply(options)}
        onClear={bootstrap.clearPlan}
      >
        {bootstrap.presetsError ? (
          <p className="server-error">{bootstrap.presetsError}</p>
        ) : (
          <label>
            Preset
            <select value={preset} onChange={(event) => setPreset(event.target.value)}>
              <option value="">Default</option>
              {bootstrap.presets.map((entry, index) => (
                <option key={presetId(entry, index)} value={presetId(entry, index)}>
                  {presetLabel(entry, index)}
                </option>
              ))}
            </select>
          </label>
        )}
      </HarnessPlanSection>
      <HarnessPlanSection
        title="Harness retrofit"
        description="Add the missing harness pieces to a project that already has code and docs."
        plan={retrofit.plan}
        planLoading={retrofit.planLoading}
        planSaving={retrofit.planSaving}
        planError={retrofit.planError}
        previewLabel="Preview retrofit"
        applyLabel="Apply retrofit"
        onPreview={() => retrofit.preview()}
        onApply={() => retrofit.apply()}
        onClear={retrofit.clearPlan}
      />
    </div>
  );
});
