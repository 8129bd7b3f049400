// The "export-preview" scheme: the print windows' pages, answered at once on the main thread.
#include "desktop/export_preview_scheme.h"

#include <webkit2/webkit2.h>

#include "desktop/uri_scheme.h"
#include "export/export_preview.h"
#include "export/preview_state.h"
#include "export/print_export.h"
#include "shell/managed_state.h"

namespace vorlin::desktop {

void register_export_preview_scheme(WebKitWebContext* context, shell::ManagedState& state,
                                    WindowLabelOf label_of) {
  // Looked up once, at registration, and captured by the handler: preview state managed only after
  // this call would not be noticed, and requests would keep getting the 404 below.
  auto previews = state.get<exports::PreviewState>();
  register_uri_scheme(
      context, std::string(exports::kExportPreviewScheme),
      [previews](const shell::UriSchemeRequest& request, const shell::UriSchemeResponder& respond) {
        if (!previews) {
          shell::UriSchemeResponse missing;
          missing.status = 404;
          missing.body = "Export not found";
          return respond(std::move(missing));
        }
        // Both branches respond once before the handler returns, so a request is not left pending
        // even when there is no preview state.
        respond(exports::answer_export_preview(*previews, request));
      },
      std::move(label_of));
}

}  // namespace vorlin::desktop
