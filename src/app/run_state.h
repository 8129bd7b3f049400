#pragma once

#include <filesystem>

#include "shell/managed_state.h"

namespace vorlin::app {

// The values `run` registers before the event loop starts: the watch, the print previews and the
// update flags.
void manage_run_state(shell::ManagedState& state);

// The values `setup_app` registers once the application data folder is known: AppState and the
// start's listing.
void manage_setup_state(shell::ManagedState& state, const std::filesystem::path& registry_path);

}  // namespace vorlin::app
