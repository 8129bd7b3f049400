#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/app_handle.h"
#include "util/json.h"
#include "watcher/docs_filter.h"
#include "watcher/watch_event.h"

namespace vorlin::watcher {

// The payload of "docs-changed".
struct DocsChangedPayload {
  std::string project_id;
  std::vector<std::string> paths;  // project-relative, sorted by byte order, each once
};

// {"projectId", "paths"}.
Json to_json(const DocsChangedPayload& payload);

// Told of the changed paths before the page is, so that what it asks next sees them.
using DocsChangedListener = std::function<void(const DocsChangedPayload& payload)>;

// Everything the batch handler needs, copied when the watch is made so it takes no lock.
struct HandlerContext {
  shell::AppHandle* app = nullptr;  // the application outlives every watch
  std::string project_id;
  DocsFilter filter;
  // NOLINTNEXTLINE(readability-redundant-member-init): aggregates may leave it out (-Wextra)
  DocsChangedListener listener = {};
};

// Turns a debounced batch into "docs-changed" for the main window. Errors that mean changes may
// have been missed name every top-level document and folder; other errors are dropped, and so
// is a batch that names nothing the page cares about.
void on_docs_changed(const HandlerContext& context, const DebouncedBatch& batch);

// The entries right below the folder, as changes to them.
std::vector<WatchEvent> top_level_entries(const std::filesystem::path& root);

}  // namespace vorlin::watcher
