/*
 * Runs the update flow at most once at a time, directly or on a detached thread after a delay. The
 * check_running flag is held for the whole flow, including its dialogs and download. Automatic
 * checks send a failure only to diagnostics.
 */
#include "updater/update_check.h"

#include <thread>

namespace vorlin::updater {

void run_update_check(UpdateEnvironment& env, bool manual) {
  const DialogContext dialogs{env.dialogs, env.diagnostics};
  // The exchange tests and sets in one step, so of two simultaneous callers just one sees false
  // and goes on.
  if (env.state.check_running.exchange(true, std::memory_order_seq_cst)) {
    if (manual)
      show_update_message(dialogs, MessageKind::info, "An update check is already running.");
    return;
  }
  const auto outcome = check_and_install_update(env, manual);
  // Cleared before the failure is shown, so a new check may start while it is open.
  env.state.check_running.exchange(false, std::memory_order_seq_cst);
  if (outcome) return;
  env.diagnostics(outcome.error().text);
  if (manual) {
    show_update_message(dialogs, MessageKind::error,
                        "Could not check for updates.\n\n" + outcome.error().text);
  }
}

void start_update_check_thread(std::shared_ptr<UpdateEnvironment> env, bool manual,
                               std::chrono::milliseconds delay) {
  // The shared pointer keeps the environment alive, but not the app, state, facility and dialogs
  // it refers to; those must outlive the thread.
  std::thread([env = std::move(env), manual, delay] {
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
    run_update_check(*env, manual);
  }).detach();
}

}  // namespace vorlin::updater
