#pragma once

#include <string_view>

#include "export/preview_state.h"
#include "shell/uri_scheme.h"

namespace vorlin::exports {

// The answer for one path of the scheme: the page stored under the id the path names (leading
// slashes dropped) under its policy (export_preview_policy), or 404 "Export not found".
shell::UriSchemeResponse serve_export_preview(PreviewState& previews, std::string_view path);

// The same, for the print window of that id only: any other asker is told the page is not there.
shell::UriSchemeResponse answer_export_preview(PreviewState& previews,
                                               const shell::UriSchemeRequest& request);

}  // namespace vorlin::exports
