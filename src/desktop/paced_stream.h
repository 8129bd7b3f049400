#pragma once

#include <gio/gio.h>

namespace vorlin::desktop {

// A memory stream over the bytes whose asynchronous reads finish below the window's redraw
// priority and rest a moment after each burst. WebKit reads a scheme answer in small blocks and
// sends each to the page's process: read from a plain memory stream, a large answer keeps a core
// busy sending and starves the page of the cores it needs to take the blocks in and draw.
// Synchronous reads and the bytes read are those of a memory stream.
GInputStream* paced_stream_new(GBytes* bytes);

}  // namespace vorlin::desktop
