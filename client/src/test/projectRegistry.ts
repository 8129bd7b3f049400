// An in-memory stand-in for the backend's project commands, answering like the real ones do.
import type { Project } from '../shared/projects/project';
import { installFakeHost, type FakeHost } from './fakeHost';
import { project } from './projects';

export interface FakeRegistry {
  host: FakeHost;
  projects: Project[];
  /** Arguments of every call of a command, in order. */
  calls(command: string): Record<string, unknown>[];
}

function inputOf(args: Record<string, unknown>): Record<string, unknown> {
  const input = args.input;
  return input !== null && typeof input === 'object' ? (input as Record<string, unknown>) : {};
}

function notFound(id: unknown) {
  return { error: `Project not found: ${String(id)}`, status: 404 };
}

export function installFakeRegistry(initial: Project[] = []): FakeRegistry {
  const registry = { projects: initial.map((p) => ({ ...p })) };
  let created = 0;
  const host = installFakeHost({
    list_projects: () => ({ projects: registry.projects.map((p) => ({ ...p })) }),
    watch_project: () => null,
    unwatch_project: () => null,
    create_project: (args) => {
      const input = inputOf(args);
      const name = String(input.name ?? '').trim();
      if (!name) throw { error: 'name is required', status: 400 };
      const folderPath = String(input.folderPath ?? '').trim();
      if (!folderPath) throw { error: 'folderPath is required', status: 400 };
      created += 1;
      const record: Project = {
        ...project(`new-${created}`, true, name),
        folderPath,
        excludedMarkdownFolders: (input.excludedMarkdownFolders as string[] | undefined) ?? [],
      };
      registry.projects.push(record);
      return { project: record };
    },
    update_project: (args) => {
      const index = registry.projects.findIndex((p) => p.id === args.id);
      if (index < 0) throw notFound(args.id);
      const input = inputOf(args);
      const next = { ...registry.projects[index] };
      if ('name' in input) next.name = String(input.name).trim();
      if ('folderPath' in input) next.folderPath = String(input.folderPath).trim();
      if ('enabled' in input) next.enabled = input.enabled as boolean;
      if ('excludedMarkdownFolders' in input) next.excludedMarkdownFolders = input.excludedMarkdownFolders as string[];
      registry.projects[index] = next;
      return { project: next };
    },
    delete_project: (args) => {
      const index = registry.projects.findIndex((p) => p.id === args.id);
      if (index < 0) throw notFound(args.id);
      const [removed] = registry.projects.splice(index, 1);
      return { project: removed };
    },
  });
  return {
    host,
    get projects() {
      return registry.projects;
    },
    calls: (command) => host.invoke.mock.calls.filter(([name]) => name === command).map(([, args]) => args),
  };
}
