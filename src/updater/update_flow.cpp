/*
 * Takes one update from release check to restart, asking the user before the download and again
 * before the restart. Progress events go to the app at each phase, and a started download ends
 * with a FinishedPhase on every return path. The manual flag only decides whether "not configured"
 * and "up to date" are shown; an available update is offered either way. The dialogs block, so the
 * unsaved-changes flag is read afresh after each long wait.
 */
#include "updater/update_flow.h"

#include "updater/download_progress.h"
#include "updater/update_progress.h"

namespace vorlin::updater {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// The kinds for which installing by hand is suggested. A signature error is not among them, so the
// user is not pointed to a package that failed verification.
bool is_installer_error(UpdaterErrorKind kind) {
  return kind == UpdaterErrorKind::installer_authentication ||
         kind == UpdaterErrorKind::installer_debian_package ||
         kind == UpdaterErrorKind::installer_package;
}

// Brings its own leading blank line, so absent or all-blank notes leave no gap in the question.
std::string release_notes_text(const std::optional<std::string>& notes) {
  if (!notes) return {};
  const std::string_view trimmed = trim(*notes);
  if (trimmed.empty()) return {};
  return "\n\n" + std::string(trimmed);
}

std::string package_file_name(std::string_view url) {
  // The query goes first because it may contain a slash: "/a/app_1.2.deb?from=x/y" gives
  // "app_1.2.deb", not "y". A path ending in a slash gives an empty name.
  if (const auto end = url.find_first_of("?#"); end != std::string_view::npos) {
    url = url.substr(0, end);
  }
  const auto slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string install_failure_message(const UpdaterError& error, std::string_view version,
                                    std::string_view url) {
  std::string text = "Could not install Vorlin " + std::string(version) + ".\n\n" + error.text;
  if (is_installer_error(error.kind)) {
    text +=
        "\n\nInstalling the update needs administrator rights. You can also download it from\n" +
        std::string(url) + "\nand install it with:\nsudo apt install ./" + package_file_name(url);
  }
  return text;
}

std::string update_installed_message(std::string_view version) {
  return "Vorlin " + std::string(version) + " is installed. Restart now to use it?";
}

std::expected<void, UpdaterError> check_and_install_update(UpdateEnvironment& env, bool manual) {
  const DialogContext dialogs{env.dialogs, env.diagnostics};

  auto updater = env.facility.updater();
  if (!updater) {
    if (updater.error().kind != UpdaterErrorKind::no_endpoint) {
      return std::unexpected(std::move(updater.error()));
    }
    if (manual)
      show_update_message(dialogs, MessageKind::info, "Updates are not configured for this build.");
    return {};
  }

  auto found = (*updater)->check();
  if (!found) return std::unexpected(std::move(found.error()));
  const std::optional<UpdateRecord>& record = *found;
  if (!record) {
    if (manual) {
      show_update_message(dialogs, MessageKind::info,
                          "Vorlin " + env.running_version + " is the latest version.");
    }
    return {};
  }
  const UpdateRecord& update = *record;
  const std::string& version = update.version;

  const std::string question = "Vorlin " + version + " is available (you have " +
                               update.current_version + ")." + release_notes_text(update.notes) +
                               "\n\nDownload and install it now?";
  if (!confirm_with_buttons(dialogs, "Update Available", question, "Install", "Later")) return {};
  if (unsaved_changes_guard(dialogs, env.state)) return {};

  // Reports the failure completely, which is why its callers return success: an error would make
  // run_update_check show a second message about the check. The event precedes the dialog, which
  // would otherwise hold it back until dismissed.
  const auto fail = [&](const UpdaterError& error) {
    env.diagnostics("install failed: " + error.text);
    emit_update_progress(env.app, FinishedPhase{version, false});
    show_update_message(dialogs, MessageKind::error,
                        install_failure_message(error, version, update.download_url));
  };

  DownloadProgress progress;
  emit_update_progress(env.app, DownloadingPhase{version, 0, std::nullopt});
  auto package = (*updater)->download(
      update,
      [&](std::size_t length, std::optional<std::uint64_t> total) {
        // Every chunk is counted, but an event is sent only when add_chunk says so, judged with
        // the environment's clock.
        if (progress.add_chunk(length, total, env.clock())) {
          emit_update_progress(env.app, DownloadingPhase{version, progress.downloaded, total});
        }
      },
      [&] { emit_update_progress(env.app, InstallingPhase{version}); });
  if (!package) {
    fail(package.error());
    return {};
  }

  // The user may have gone on editing during the download. Stopping here discards the package, so
  // the next check downloads it again.
  if (unsaved_changes_guard(dialogs, env.state)) {
    emit_update_progress(env.app, FinishedPhase{version, false});
    return {};
  }
  if (auto installed = (*updater)->install(update, *package); !installed) {
    fail(installed.error());
    return {};
  }

  emit_update_progress(env.app, FinishedPhase{version, true});
  const auto unsaved = [&] { return env.state.unsaved_changes.load(std::memory_order_seq_cst); };
  // The flag is read before asking, so that no restart is offered over unsaved edits, and again
  // after the answer, since edits may be made while the question is open. In both cases, and after
  // "Later" or with no restart function set, the closing message appears instead.
  if (!unsaved() &&
      confirm_with_buttons(dialogs, "Update Installed", update_installed_message(version),
                           "Restart", "Later") &&
      !unsaved() && env.restart) {
    env.restart();
    return {};
  }
  show_update_message(dialogs, MessageKind::info,
                      "Vorlin " + version + " will start the next time you open the app.");
  return {};
}

}  // namespace vorlin::updater
