#include "watcher/docs_changed.h"

#include <variant>

namespace vorlin::watcher {

Json to_json(const DocsChangedPayload& payload) {
  return Json{{"projectId", payload.project_id}, {"paths", payload.paths}};
}

void on_docs_changed(const HandlerContext& context, const DebouncedBatch& batch) {
  const auto* events = std::get_if<std::vector<WatchEvent>>(&batch);
  if (events == nullptr) return;
  auto paths = docs_changed_paths(context.filter, *events, probe_path);
  if (paths.empty()) return;
  context.app->emit_to("main", "docs-changed",
                       to_json(DocsChangedPayload{context.project_id, std::move(paths)}));
}

}  // namespace vorlin::watcher
