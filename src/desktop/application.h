#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/gtk_app_handle.h"
#include "desktop/windows.h"
#include "project_assets/asset_service.h"
#include "shell/backend_shutdown.h"
#include "shell/builtin_commands.h"
#include "shell/command_channel.h"
#include "shell/command_routes.h"
#include "shell/dispatcher.h"
#include "shell/held_replies.h"
#include "shell/managed_state.h"
#include "shell/startup.h"
#include "shell/uri_scheme.h"
#include "shell/worker_pool.h"

namespace vorlin::desktop {

struct RunOptions {
  bool automation = false;            // let WebKitWebDriver drive the main view
  bool software_compositing = false;  // no GPU: every frame is composited by the CPU
};

class Application;
using SetupStep =
    std::function<std::expected<void, std::string>(Application&, const shell::AppContext&)>;

// The application as it is assembled before the event loop starts: managed state, the worker
// pool, the set-up step, extra schemes and the commands; run() opens the window "main" and
// hands control to GTK.
class Application {
 public:
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  shell::ManagedState& state() { return state_; }
  shell::AppHandle& handle() { return handle_; }
  shell::BuiltinCommands& builtins() { return builtins_; }
  Windows& windows() { return windows_; }

  void set_setup(SetupStep setup) { setup_ = std::move(setup); }
  // Runs once the window "main" exists, before it is shown (the menu bar goes in here).
  void set_main_window_hook(std::function<void(AppWindow&)> hook) {
    main_window_hook_ = std::move(hook);
  }
  // An asynchronous scheme such as "project-asset": its handler may answer from any thread.
  void register_uri_scheme(std::string scheme, shell::UriSchemeHandler handler);
  void set_command_routes(shell::CommandRoutes routes) { routes_ = std::move(routes); }

  // Runs until the last window has closed; the process's exit code.
  int run(const shell::AppContext& context, const RunOptions& options, int& argc, char**& argv);

  // The view of the window "main", or null while it is not open.
  WebKitWebView* main_view() const;

 private:
  // The page agreed to close: the window goes out of sight at once, the backend's work in flight
  // gets a moment to end while the view still lives, then the window is destroyed.
  void close_main_window(AppWindow& window);

  Windows windows_;
  GtkAppHandle handle_;
  // Before the pool: a worker's last answer may still be held while the pool ends.
  shell::HeldReplies held_replies_;
  shell::ManagedState state_;
  shell::WorkerPool pool_;
  shell::BuiltinCommands builtins_;
  shell::CommandRoutes routes_;
  SetupStep setup_;
  std::function<void(AppWindow&)> main_window_hook_;
  std::vector<std::pair<std::string, shell::UriSchemeHandler>> schemes_;
  std::optional<shell::AppContext> context_;
  std::optional<shell::Dispatcher> dispatcher_;
  std::optional<shell::CommandChannel> channel_;
  std::optional<project_assets::AssetService> assets_;
  std::optional<shell::BackendShutdown> shutdown_;
};

}  // namespace vorlin::desktop
