export function DocsEmptyPanel() {
  return (
    <section className="docs-empty-panel glass-panel">
      <div className="docs-caption">Documentation</div>
      <h2>This project does not expose any markdown files yet.</h2>
      <p>
        Select another project from the workspace switcher, or add markdown documents under the current project root to
        start browsing here.
      </p>
    </section>
  );
}
