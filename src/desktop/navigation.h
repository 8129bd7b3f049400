#pragma once

#include <webkit2/webkit2.h>

namespace vorlin::desktop {

// Keeps the view on the application origin: web and mail links the user follows open in the
// desktop's default handler, nothing else loads, no new windows, no downloads. Pages of the
// origin load only when the program or the user asks, never because a document says so.
void keep_on_app_origin(WebKitWebView* view);

// For a view's own policy: refuses a response the view cannot show (it would become a download);
// true when it did.
bool refuse_download(WebKitPolicyDecision* decision);

// Hands a followed web or mail link to the desktop's default handler; anything else is dropped.
void open_link_externally(const char* uri, bool user_gesture);

// The program's own load of a page into the view (start-up).
void load_app_page(WebKitWebView* view, const char* uri);

}  // namespace vorlin::desktop
