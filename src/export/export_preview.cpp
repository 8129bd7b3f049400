/*
 * Answers requests for stored export pages. The request path yields an id, the id must match the
 * label of the asking window, and the page found under it is sent with a policy computed from its
 * own text. Each failure on the way gives the same 404.
 */
#include "export/export_preview.h"

#include <string>

#include "export/preview_policy.h"
#include "export/print_export.h"

namespace vorlin::exports {

namespace {

// "//abc" gives "abc" and "/" gives an empty id. The result is a view into the path, so it must
// not outlive it.
std::string_view preview_id(std::string_view path) {
  const auto start = path.find_first_not_of('/');
  return start == std::string_view::npos ? std::string_view() : path.substr(start);
}

shell::UriSchemeResponse not_found() {
  shell::UriSchemeResponse answer;
  answer.status = 404;
  answer.headers = {{"Cache-Control", "no-store"}};
  answer.body = "Export not found";
  return answer;
}

}  // namespace

shell::UriSchemeResponse serve_export_preview(PreviewState& previews, std::string_view path) {
  const std::string_view id = preview_id(path);
  auto page = id.empty() ? std::nullopt : previews.fetch(id);
  if (!page) return not_found();
  shell::UriSchemeResponse answer;
  answer.status = 200;
  answer.content_type = "text/html; charset=utf-8";
  answer.headers = {{"Cache-Control", "no-store"},
                    {"Content-Security-Policy", export_preview_policy(*page)}};
  // Moved only after the policy above has been computed from the page.
  answer.body = std::move(*page);
  return answer;
}

shell::UriSchemeResponse answer_export_preview(PreviewState& previews,
                                               const shell::UriSchemeRequest& request) {
  const std::string_view id = preview_id(request.path);
  if (id.empty() || request.window_label != std::string(kPrintWindowPrefix) + std::string(id)) {
    return not_found();
  }
  return serve_export_preview(previews, request.path);
}

}  // namespace vorlin::exports
