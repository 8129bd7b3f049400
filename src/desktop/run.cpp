/*
 * Builds the application step by step and then hands control to its main loop. Command-line
 * replies come first, then process-wide tuning, then the application with its commands, setup
 * callback and menu, and last the startup context and what depends on it. The callbacks capture
 * locals of the function by reference, so those locals have to stay alive until the loop returns.
 */
#include "desktop/run.h"

#include <cstdio>
#include <optional>
#include <span>

#include "app/command_table.h"
#include "app/run_state.h"
#include "app/setup.h"
#include "assets/early_answers.h"
#include "assets/embedded_table.h"
#include "config/app_config.h"
#include "desktop/app_menu.h"
#include "desktop/application.h"
#include "desktop/menu_target.h"
#include "desktop/open_dialog.h"
#include "desktop/painting.h"
#include "desktop/updates.h"
#include "desktop/web_font_config.h"
#include "desktop/window_icon_png.h"
#include "documents/start_listing.h"
#include "projects/app_state.h"
#include "shell/command_line.h"
#include "shell/malloc_tuning.h"
#include "shell/startup.h"
#include "shell/web_process_env.h"
#include "util/parallel.h"

namespace vorlin::desktop {

// An argc of 0 gives an empty span instead of a negative count.
int run(int argc, char** argv) {
  // --help, --version and mistakes are answered before GTK looks for a display.
  const auto command_line =
      shell::parse_command_line(std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0));
  const config::AppConfig& product = config::app_config();
  if (auto reply = shell::reply_to(command_line, product.product_name, product.version_text)) {
    std::fputs(reply->out.c_str(), stdout);
    std::fputs(reply->err.c_str(), stderr);
    return reply->exit_code;
  }
  shell::tune_malloc();
  shell::tune_web_processes();
  RunOptions options;
  options.automation = command_line.automation;
  // Changes environment variables, so it stays ahead of the Application object and of the context
  // built further down.
  options.software_compositing = choose_painting();
  Application app;
  // The native dialogs and the updater are set up by their own areas as they arrive.
  app::manage_run_state(app.state());
  shell::add_event_builtins(app.builtins());
  add_open_dialog_builtin(
      app.builtins(), [&app] { return app.main_view(); }, test_pick_folder(options.automation));
  // Still empty when the callbacks below capture it. They hold a reference, not a copy, so they
  // see the environment assigned later, before app.run.
  std::shared_ptr<updater::UpdateEnvironment> updates;
  app.set_setup([&updates](Application& application, const shell::AppContext& context) {
    auto ready = app::setup_app(application.state(), *context.config);
    if (ready) {
      start_startup_update_check(updates);
      auto& state = application.state();
      // The listing is prepared only after setup succeeded, and only if both state objects exist,
      // because it needs the registry path.
      if (auto listing = state.get<documents::StartListing>()) {
        if (auto app_state = state.get<projects::AppState>()) {
          listing->prepare(app_state->registry_path, util::worker_threads());
        }
      }
    }
    return ready;
  });
  MainMenuTarget menu_target(app.windows(), app.handle(),
                             [&updates] { start_manual_update_check(updates); });
  app.set_command_routes(app::all_command_routes());

  auto context = shell::build_context_on_thread(assets::embedded_table());
  // A failed context ends the program here, before the main loop starts.
  if (!context) {
    const std::string_view message = shell::context_failure_message(context.error());
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    return shell::kStartupFailureExit;
  }
  // The page's first answers and the web processes' font configuration are made while the
  // window is still being built.
  assets::EarlyAnswers early_answers(*context->assets, *context->config);
  // Stays empty when there is no cache directory; the window hook then skips the font
  // configuration.
  std::optional<WebFontConfig> fonts;
  if (auto cache = shell::app_cache_dir(context->config->identifier))
    fonts.emplace(*cache / "web-fonts.conf");
  // The context keeps only a pointer, so early_answers has to live through app.run.
  context->prepared_answers = &early_answers.answers();
  updates = make_update_environment(app.windows(), app.handle(), app.state(), *context->config,
                                    options.automation, argc, argv);
  app.set_main_window_hook(
      [&app, &menu_target, &fonts, config = context->config](AppWindow& window) {
        if (fonts) fonts->apply();
        window.set_icon(std::string(config->identifier), kWindowIconPngs);
        build_menu(window, *config, menu_target, [&app] {
          for (AppWindow* open : app.windows().all()) open->request_close();
        });
      });
  return app.run(*context, options, argc, argv);
}

}  // namespace vorlin::desktop
