/*
 * Assembles the program and runs it from start-up to exit. run() checks the display, creates the
 * web context, connects the command channel and the URI schemes to it, opens the main window, runs
 * the set-up step and enters the GTK loop. A missing display or a failed set-up ends it with the
 * start-up failure code before the loop begins. Closing the main window hides it and polls until
 * the backend's work is done or time is up; once the loop has ended, run() finishes the shutdown.
 */
#include "desktop/application.h"

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>

#include "desktop/automation.h"
#include "desktop/export_preview_scheme.h"
#include "desktop/held_reply_handler.h"
#include "desktop/main_thread.h"
#include "desktop/navigation.h"
#include "desktop/project_asset_scheme.h"
#include "desktop/save_dialog.h"
#include "desktop/uri_scheme.h"
#include "desktop/web_context.h"
#include "desktop/web_view.h"
#include "projects/app_state.h"
#include "projects/project_watch.h"
#include "shell/app_origin.h"

namespace vorlin::desktop {
namespace {

constexpr const char* kAppAddress = "vorlin://localhost/";

// How long work in flight may hold up quitting before the window goes regardless.
constexpr std::chrono::milliseconds kQuitDrain{600};
constexpr guint kQuitPollMs = 10;

// Names the display GTK was asked to open: the one from the command line if given, otherwise the
// DISPLAY variable. An empty name counts as none.
std::string display_failure() {
  const gchar* name = gdk_get_display_arg_name();
  if (name == nullptr) name = g_getenv("DISPLAY");
  return name != nullptr && *name != '\0' ? std::string("cannot open display: ") + name
                                          : "cannot open display: no display is set";
}

void report(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

// handle_ is built from windows_, so windows_ has to stay declared before it in the class.
Application::Application() : windows_([] { gtk_main_quit(); }), handle_(windows_) {}

// Only collects the scheme. run() hands the collected ones to the web context and empties the
// list, so this has to be called before run().
void Application::register_uri_scheme(std::string scheme, shell::UriSchemeHandler handler) {
  schemes_.emplace_back(std::move(scheme), std::move(handler));
}

WebKitWebView* Application::main_view() const {
  AppWindow* main = windows_.find("main");
  return main != nullptr ? main->web_view() : nullptr;
}

int Application::run(const shell::AppContext& context, const RunOptions& options, int& argc,
                     char**& argv) {
  bind_main_thread();
  // Unlike gtk_init, this reports a missing display instead of ending the process. It also removes
  // the arguments GTK understands, which is why argc and argv come in by reference.
  if (!gtk_init_check(&argc, &argv)) {
    report(shell::run_failure_message(display_failure()));
    return shell::kStartupFailureExit;
  }
  // The copy is kept in the object because the "vorlin" handler reads it on requests that come
  // while the loop runs.
  context_ = context;
  const config::AppConfig& config = *context.config;

  WebDataFolders folders;
  if (auto data = shell::app_data_dir(config.identifier)) folders.data = *data / "webview";
  if (auto cache = shell::app_cache_dir(config.identifier)) folders.cache = *cache / "webview";
  const auto web = create_web_context(folders);

  // This moves the routes out of the object, so they must be set before run(), and run() can't be
  // called a second time with them.
  dispatcher_.emplace(std::move(routes_), state_, handle_, pool_);
  channel_.emplace(*dispatcher_, builtins_, *context.permissions);
  const WindowLabelOf label_of = [this](WebKitWebView* view) { return windows_.label_of(view); };
  schemes_.emplace(
      schemes_.begin(), "ipc",
      [this](shell::UriSchemeRequest request, const shell::UriSchemeResponder& respond) {
        auto answer = shell::hold_large_replies(held_replies_, request, respond);
        channel_->handle(std::move(request), answer);
      });
  // Both built-in schemes go in at the front, so the loop below registers "vorlin", then "ipc",
  // then the added ones in the order they came.
  schemes_.emplace(
      schemes_.begin(), "vorlin",
      [this](const shell::UriSchemeRequest& request, const shell::UriSchemeResponder& respond) {
        shell::serve_app_origin(*context_, request, respond);
      });
  for (auto& [scheme, handler] : schemes_) {
    allow_scheme_from_app_origin(web.get(), scheme);
    desktop::register_uri_scheme(web.get(), scheme, std::move(handler), label_of);
  }
  schemes_.clear();
  // assets_ is still empty at this point; it is filled below, after the set-up step, once the
  // registry path is known.
  register_project_asset_scheme(web.get(), assets_);
  register_export_preview_scheme(web.get(), state_, label_of);
  handle_.set_export_desk(ExportDesk{[this]() -> GtkWindow* {
                                       AppWindow* main = windows_.find("main");
                                       return main != nullptr ? main->gtk_window() : nullptr;
                                     },
                                     test_save_path(options.automation),
                                     print_setup_for(web.get(), options.automation)});

  if (options.automation) allow_automation(web.get(), config, [this] { return main_view(); });

  const config::WindowConfig& main = config.main_window;
  AppWindow& window = windows_.open(
      WindowOptions{std::string(main.label), std::string(main.title), main.width, main.height,
                    main.min_width, main.min_height},
      create_main_web_view(web.get(), options.automation, options.software_compositing));
  window.set_close_handler([this, &window] { close_main_window(window); });
  if (main_window_hook_) main_window_hook_(window);
  serve_held_replies(window.web_view(), [this](std::string_view ticket, std::size_t offset) {
    return held_replies_.redeem(ticket, offset);
  });
  load_app_page(window.web_view(), kAppAddress);
  window.show();

  // Nothing the page asks is handled before the set-up step has returned: requests wait for
  // the loop, which starts below.
  if (setup_) {
    if (auto ready = setup_(*this, context); !ready) {
      report(shell::run_failure_message("the set-up step failed: " + ready.error()));
      return shell::kStartupFailureExit;
    }
  }
  std::vector<shell::WorkerPool*> pools{&pool_};
  // Without an AppState in the managed state assets_ stays empty, and the shutdown covers the
  // general pool alone.
  if (auto app_state = state_.get<projects::AppState>()) {
    assets_.emplace(app_state->registry_path);
    pools.push_back(&assets_->pool());
  }
  // Created last before the loop: close_main_window takes the presence of shutdown_ as the sign
  // that there is work to wait for.
  shutdown_.emplace(main_queue(), std::move(pools), [this] {
    if (auto watch = state_.get<projects::ProjectWatch>()) watch->stop_watching();
  });
  gtk_main();
  // close_main_window does this too; here it covers a loop that ended without it.
  handle_.end_waits();
  // The views are gone (or going): no late answer may run, and every thread ends here.
  shutdown_->finish();
  return 0;
}

void Application::close_main_window(AppWindow& window) {
  if (!shutdown_) return window.destroy();
  window.hide();
  shutdown_->begin();
  handle_.end_waits();
  // The timer outlives this call, so its data sits on the heap and is deleted by the source's
  // destroy function.
  struct Drain {
    Application* app;
    AppWindow* window;
    std::chrono::steady_clock::time_point deadline;
  };
  auto* drain = new Drain{this, &window, std::chrono::steady_clock::now() + kQuitDrain};
  // A timer is used and not a blocking wait, so the loop keeps serving the main thread in the
  // meantime. With nothing in flight the window goes at the first tick, after about 10 ms; with
  // work that doesn't end it goes at the first tick past 600 ms.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, kQuitPollMs,
      [](gpointer data) -> gboolean {
        auto* drain = static_cast<Drain*>(data);
        if (drain->app->shutdown_->work_in_flight() &&
            std::chrono::steady_clock::now() < drain->deadline) {
          return G_SOURCE_CONTINUE;
        }
        drain->window->destroy();
        return G_SOURCE_REMOVE;
      },
      drain, [](gpointer data) { delete static_cast<Drain*>(data); });
}

}  // namespace vorlin::desktop
