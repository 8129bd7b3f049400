#pragma once

#include <memory>

#include "config/app_config.h"
#include "desktop/windows.h"
#include "shell/app_handle.h"
#include "shell/managed_state.h"
#include "updater/update_flow.h"

namespace vorlin::desktop {

// The updater of this run: the Linux facility, the GTK dialogs and the restart, shared by the
// start-up check and every menu check. The environment keeps what it refers to alive.
std::shared_ptr<updater::UpdateEnvironment> make_update_environment(
    Windows& windows, shell::AppHandle& app, shell::ManagedState& state,
    const config::AppConfig& config, bool automation, int argc, char** argv);

void start_startup_update_check(std::shared_ptr<updater::UpdateEnvironment> env);
void start_manual_update_check(std::shared_ptr<updater::UpdateEnvironment> env);

}  // namespace vorlin::desktop
