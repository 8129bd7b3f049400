#pragma once

#include <webkit2/webkit2.h>

namespace vorlin::desktop {

// The main window's view: the host bridge, kept on the application origin, page zoom only at
// the page's own will, and drivable by WebDriver when automation is on. With software
// compositing the endless decorative motion stays still. Returns a floating widget for a window
// to take.
WebKitWebView* create_main_web_view(WebKitWebContext* context, bool controlled_by_automation,
                                    bool software_compositing);

// A print window's view: the same settings, but no host bridge and no script of ours.
WebKitWebView* create_print_web_view(WebKitWebContext* context);

}  // namespace vorlin::desktop
