#pragma once

#include <expected>
#include <string>

#include "config/app_config.h"
#include "shell/managed_state.h"
#include "shell/startup.h"

namespace vorlin::app {

// The set-up step, on the main thread once the window exists: the registry path and AppState.
std::expected<void, std::string> setup_app(shell::ManagedState& state,
                                           const config::AppConfig& config,
                                           const shell::EnvLookup& env = shell::process_env);

}  // namespace vorlin::app
