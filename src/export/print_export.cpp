#include "export/print_export.h"

#include "util/uuid.h"

namespace vorlin::exports {

std::string export_preview_url(std::string_view id) {
  return std::string(kExportPreviewScheme) + "://localhost/" + std::string(id);
}

std::expected<void, std::string> print_export(shell::AppHandle& app,
                                              const std::shared_ptr<PreviewState>& previews,
                                              std::string_view title, std::string html) {
  const std::string id = util::random_uuid_v4();
  if (!previews->store(id, std::move(html))) {
    return std::unexpected(std::string("Preview lock poisoned"));
  }

  shell::PrintWindowRequest request;
  request.label = std::string(kPrintWindowPrefix) + id;
  request.url = export_preview_url(id);
  request.title = std::string(title) + " \u2014 Print";
  request.width = kPrintWindowWidth;
  request.height = kPrintWindowHeight;
  request.on_destroyed = [previews, id] { previews->remove(id); };
  // A window that could not be built keeps its page until the program ends, as nothing else
  // would ever ask for it again; it is small next to a failure the user sees.
  return app.open_print_window(std::move(request));
}

}  // namespace vorlin::exports
