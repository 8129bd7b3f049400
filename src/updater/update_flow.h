#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "shell/app_handle.h"
#include "updater/diagnostics.h"
#include "updater/update_dialogs.h"
#include "updater/update_state.h"
#include "updater/updater_facility.h"

namespace vorlin::updater {

using Clock = std::function<std::chrono::steady_clock::time_point()>;

// Everything one update check talks to; shared by every check of the run.
struct UpdateEnvironment {
  UpdateEnvironment(shell::AppHandle& app_handle, UpdateState& update_state,
                    UpdaterFacility& updater_facility, UpdateDialogs& update_dialogs,
                    std::string running)
      : app(app_handle),
        state(update_state),
        facility(updater_facility),
        dialogs(update_dialogs),
        running_version(std::move(running)) {}

  shell::AppHandle& app;
  UpdateState& state;
  UpdaterFacility& facility;
  UpdateDialogs& dialogs;
  std::string running_version;
  Clock clock = [] { return std::chrono::steady_clock::now(); };
  std::function<void()> restart;  // starts the program again and ends this one
  DiagnosticSink diagnostics = write_to_stderr;
};

// Ends with an error only when the updater cannot be obtained (for a reason other than a missing
// endpoint) or the release check fails; every later failure is reported here.
std::expected<void, UpdaterError> check_and_install_update(UpdateEnvironment& env, bool manual);

std::string release_notes_text(const std::optional<std::string>& notes);
std::string install_failure_message(const UpdaterError& error, std::string_view version,
                                    std::string_view url);
std::string update_installed_message(std::string_view version);
// The part of the URL's path after its last "/", without query or fragment.
std::string package_file_name(std::string_view url);

}  // namespace vorlin::updater
