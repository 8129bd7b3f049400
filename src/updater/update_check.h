#pragma once

#include <chrono>
#include <memory>

#include "updater/update_flow.h"

namespace vorlin::updater {

inline constexpr std::chrono::seconds kStartupCheckDelay{3};

// One guarded check: refuses to run beside another, reports a failed flow.
void run_update_check(UpdateEnvironment& env, bool manual);

// Starts a detached thread that waits the delay, then runs one check; it keeps the environment
// alive until it ends.
void start_update_check_thread(std::shared_ptr<UpdateEnvironment> env, bool manual,
                               std::chrono::milliseconds delay);

}  // namespace vorlin::updater
