#pragma once

#include <webkit2/webkit2.h>

namespace vorlin::desktop {

// The event name under which the host bridge hands drag-and-drop events to onDragDrop.
inline constexpr const char* kDragDropEvent = "vorlin://drag-drop";

// Files and folders dragged onto the view from other programs reach the page as drag-and-drop
// events ("enter", "over", "drop", "leave") with absolute local paths. Such drags never reach
// WebKit itself, so a drop cannot make the view navigate to the dropped file. Drags that start
// inside the page are left to WebKit.
void deliver_external_drops(WebKitWebView* view);

}  // namespace vorlin::desktop
