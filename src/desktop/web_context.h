#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <optional>

#include "desktop/gobject_ptr.h"

namespace vorlin::desktop {

struct WebDataFolders {
  std::optional<std::filesystem::path> data;  // local storage, IndexedDB, …
  std::optional<std::filesystem::path> cache;
};

// The context all of the program's web views share. With a data folder the page's storage
// survives a restart; without one it lives only as long as the process.
GObjectPtr<WebKitWebContext> create_web_context(const WebDataFolders& folders);

}  // namespace vorlin::desktop
