#include "watcher/docs_changed.h"

#include <algorithm>
#include <filesystem>
#include <variant>

namespace vorlin::watcher {

Json to_json(const DocsChangedPayload& payload) {
  return Json{{"projectId", payload.project_id}, {"paths", payload.paths}};
}

std::vector<WatchEvent> top_level_entries(const std::filesystem::path& root) {
  std::vector<WatchEvent> entries;
  std::error_code error;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    entries.push_back(WatchEvent{EventKind::modify, {it->path()}});
  }
  return entries;
}

void on_docs_changed(const HandlerContext& context, const DebouncedBatch& batch) {
  std::vector<WatchEvent> missed;
  const auto* events = std::get_if<std::vector<WatchEvent>>(&batch);
  if (events == nullptr) {
    // Changes may have gone unseen: name every top-level document and folder, so that the page
    // reads its list again and the open document, which is one of them or lies inside one.
    const auto& errors = std::get<std::vector<WatchError>>(batch);
    const bool changes_missed =
        std::ranges::any_of(errors, [](const WatchError& error) { return error.changes_missed; });
    if (!changes_missed || context.filter.roots.empty()) return;
    missed = top_level_entries(context.filter.roots.front());
    events = &missed;
  }
  auto paths = docs_changed_paths(context.filter, *events, probe_path);
  if (paths.empty()) return;
  const DocsChangedPayload payload{context.project_id, std::move(paths)};
  if (context.listener) context.listener(payload);
  context.app->emit_to("main", "docs-changed", to_json(payload));
}

}  // namespace vorlin::watcher
