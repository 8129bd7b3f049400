#pragma once

#include "shell/startup.h"
#include "shell/uri_scheme.h"

namespace vorlin::shell {

// Serves vorlin://localhost/ from the embedded web files, pages with their policy header.
void serve_app_origin(const AppContext& context, const UriSchemeRequest& request,
                      const UriSchemeResponder& respond);

}  // namespace vorlin::shell
