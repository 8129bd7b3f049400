interface ExportMessagesProps {
  notice: string;
  error: string | null;
  /** A save failure of the editor is shown instead of an export failure. */
  saveErrorShown: boolean;
}

export function ExportMessages({ notice, error, saveErrorShown }: ExportMessagesProps) {
  return (
    <>
      {notice && (
        <div className="docs-export-notice" role="status">
          {notice}
        </div>
      )}
      {error && !saveErrorShown && <div className="docs-export-error">Export failed: {error}</div>}
    </>
  );
}
