import { FolderOpen, Save, X } from 'lucide-react';
import { useId, type FormEvent, type Ref } from 'react';
import type { ProjectForm } from './projectForm';

interface ProjectFormPanelProps {
  form: ProjectForm;
  editing: boolean;
  busy: boolean;
  /** The Browse button exists only where the host has a folder picker. */
  canBrowse: boolean;
  nameRef: Ref<HTMLInputElement>;
  onChange: (field: keyof ProjectForm, value: string) => void;
  onSubmit: (event: FormEvent) => void;
  onBrowse: () => void;
  onCancel: () => void;
}

export function ProjectFormPanel({
  form,
  editing,
  busy,
  canBrowse,
  nameRef,
  onChange,
  onSubmit,
  onBrowse,
  onCancel,
}: ProjectFormPanelProps) {
  const folderId = useId();
  return (
    <form className="projects-form" onSubmit={onSubmit} aria-label={editing ? 'Edit project' : 'Create project'}>
      <h2 className="projects-section-title">{editing ? 'Edit project' : 'Create project'}</h2>
      <label className="projects-field">
        <span className="projects-field-label">Name</span>
        <input
          ref={nameRef}
          className="projects-input"
          type="text"
          placeholder="Client docs"
          value={form.name}
          onChange={(event) => onChange('name', event.target.value)}
        />
      </label>
      <div className="projects-field">
        <label className="projects-field-label" htmlFor={folderId}>
          Folder path
        </label>
        <div className="projects-folder-row">
          <input
            id={folderId}
            className="projects-input projects-input--mono"
            type="text"
            placeholder="/absolute/path/to/project"
            value={form.folderPath}
            onChange={(event) => onChange('folderPath', event.target.value)}
          />
          {canBrowse && (
            <button type="button" className="projects-button" title="Choose folder" onClick={onBrowse}>
              <FolderOpen size={15} aria-hidden />
              Browse
            </button>
          )}
        </div>
      </div>
      <label className="projects-field">
        <span className="projects-field-label">Folders to exclude from markdown scan</span>
        <textarea
          className="projects-input projects-textarea"
          placeholder={'docs/archive\nthird_party/docs'}
          value={form.excludedMarkdownFoldersText}
          onChange={(event) => onChange('excludedMarkdownFoldersText', event.target.value)}
        />
      </label>
      <p className="projects-hint">
        One project-relative folder per line. Matching folders and their nested markdown files will be skipped in the{' '}
        <code>/docs</code> workspace.
      </p>
      <div className="projects-form-actions">
        <button type="submit" className="projects-button projects-button--primary" disabled={busy}>
          <Save size={15} aria-hidden />
          {editing ? 'Save changes' : 'Create project'}
        </button>
        {editing && (
          <button type="button" className="projects-button" onClick={onCancel}>
            <X size={15} aria-hidden />
            Cancel
          </button>
        )}
      </div>
    </form>
  );
}
