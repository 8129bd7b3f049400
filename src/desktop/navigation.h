#pragma once

#include <webkit2/webkit2.h>

namespace vorlin::desktop {

// Keeps the view on the application origin: web and mail links the user follows open in the
// desktop's default handler, nothing else loads, no new windows, no downloads.
void keep_on_app_origin(WebKitWebView* view);

}  // namespace vorlin::desktop
