#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/command_routes.h"
#include "start_screen/screen_store.h"

namespace vorlin::start_screen {

// The largest screen kept: a start screen is a few tens of kilobytes.
inline constexpr std::size_t kMaxScreenBytes = std::size_t{2} * 1024 * 1024;

// Keeps the screen (its fingerprint is taken now) when its project is enabled, its document is in
// the project's top folder and still holds `drawn_text`; false otherwise.
bool keep_start_screen(const std::filesystem::path& registry_path, const ScreenStore& store,
                       KeptScreen screen, std::string_view drawn_text);

// The kept screen's HTML when the page's key and project are the ones it was kept with and
// nothing it was drawn from has changed since.
std::optional<std::string> kept_start_screen(const std::filesystem::path& registry_path,
                                             const ScreenStore& store, std::string_view project_id,
                                             std::string_view key);

// keep_start_screen ({kept}) and start_screen ({html} or null).
void add_start_screen_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::start_screen
