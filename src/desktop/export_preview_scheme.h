#pragma once

#include <webkit2/webkit2.h>

#include "desktop/uri_scheme.h"
#include "shell/managed_state.h"

namespace vorlin::desktop {

// The "export-preview" scheme: the print windows' pages, from the managed preview state.
void register_export_preview_scheme(WebKitWebContext* context, shell::ManagedState& state,
                                    WindowLabelOf label_of);

}  // namespace vorlin::desktop
