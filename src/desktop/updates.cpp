/*
 * Builds the one object graph an update check needs and starts checks on it, either delayed at
 * start-up or at once on request. Each check thread receives a shared pointer to the environment,
 * which keeps the settings, dialogs and state behind it alive. The restart function is filled in
 * after construction and carries its own copy of the command line.
 */
#include "desktop/updates.h"

#include <glib.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "desktop/main_thread.h"
#include "desktop/update_dialogs.h"
#include "updater/linux_updater.h"
#include "updater/update_check.h"

namespace vorlin::desktop {
namespace {

// Member order matters: `env` is built from the three members above it, so it must be declared
// last, to be constructed after them and destroyed before them. The Windows object is only
// referred to and must outlive this.
struct UpdateServices {
  UpdateServices(Windows& windows, shell::AppHandle& app,
                 std::shared_ptr<updater::UpdateState> update_state,
                 const config::AppConfig& config, bool automation)
      : state(std::move(update_state)),
        facility(updater::updater_settings(config, automation)),
        dialogs(windows, test_update_dialogs(automation)),
        env(app, *state, facility, dialogs, std::string(config.version_text)) {}

  std::shared_ptr<updater::UpdateState> state;
  updater::LinuxUpdaterFacility facility;
  GtkUpdateDialogs dialogs;
  updater::UpdateEnvironment env;
};

// The executable as it was started: once the package has replaced it, /proc/self/exe names
// a deleted file.
std::string own_executable(char** argv) {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  constexpr std::string_view deleted = " (deleted)";
  // "/usr/bin/app (deleted)" becomes "/usr/bin/app", where the new version now lies. A failed read
  // leaves the path empty, and argv[0] is used.
  if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
  if (path.empty() && argv != nullptr && argv[0] != nullptr) path = argv[0];
  return path;
}

// Starts the program again with the same arguments, then ends this one.
std::function<void()> restart_with(int argc, char** argv) {
  std::vector<std::string> arguments{own_executable(argv)};
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return [arguments] {
    std::vector<char*> raw;
    raw.reserve(arguments.size() + 1);
    for (const auto& argument : arguments) raw.push_back(const_cast<char*>(argument.c_str()));
    // The spawn call finds the end of the arguments by this null pointer.
    raw.push_back(nullptr);
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, raw.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr,
                       &error)) {
      updater::write_to_stderr(std::string("restart failed: ") + error->message);
      g_error_free(error);
      return;
    }
    // Reached only once the new process has started; after a failed spawn this program keeps
    // running. Quitting the GTK loop belongs on the main thread, while the restart may be asked
    // for on another.
    invoke_on_main([] { gtk_main_quit(); });
  };
}

}  // namespace

std::shared_ptr<updater::UpdateEnvironment> make_update_environment(
    Windows& windows, shell::AppHandle& app, shell::ManagedState& state,
    const config::AppConfig& config, bool automation, int argc, char** argv) {
  auto services = std::make_shared<UpdateServices>(windows, app, state.get<updater::UpdateState>(),
                                                   config, automation);
  services->env.restart = restart_with(argc, argv);
  // An aliasing pointer: it points at `env` but counts references to the whole UpdateServices.
  return {services, &services->env};
}

void start_startup_update_check(std::shared_ptr<updater::UpdateEnvironment> env) {
  updater::start_update_check_thread(std::move(env), false, updater::kStartupCheckDelay);
}

void start_manual_update_check(std::shared_ptr<updater::UpdateEnvironment> env) {
  updater::start_update_check_thread(std::move(env), true, std::chrono::milliseconds(0));
}

}  // namespace vorlin::desktop
