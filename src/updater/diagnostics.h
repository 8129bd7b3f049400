#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorlin::updater {

// Receives one diagnostic line without its "[updater] " prefix or final line feed.
using DiagnosticSink = std::function<void(std::string_view line)>;

// Writes "[updater] " + line + "\n" to standard error.
void write_to_stderr(std::string_view line);

// Drops control characters (line feeds too unless kept), so outside text cannot forge lines
// or move the terminal's cursor.
std::string strip_control_characters(std::string_view text, bool keep_line_feeds = false);

}  // namespace vorlin::updater
