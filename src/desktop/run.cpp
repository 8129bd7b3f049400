#include "desktop/run.h"

#include <cstdio>

#include "assets/embedded_table.h"
#include "desktop/application.h"
#include "desktop/open_dialog.h"
#include "shell/command_routes.h"
#include "shell/run_state.h"
#include "shell/startup.h"

namespace vorlin::desktop {

int run(int argc, char** argv) {
  const RunOptions options = parse_run_options(argc, argv);
  Application app;
  // The native dialogs and the updater are set up by their own areas as they arrive.
  shell::manage_run_state(app.state());
  shell::add_event_builtins(app.builtins());
  add_open_dialog_builtin(
      app.builtins(), [&app] { return app.main_view(); }, test_pick_folder(options.automation));
  app.set_setup([](Application& application, const shell::AppContext& context) {
    return shell::setup_app(application.state(), *context.config);
  });
  app.set_command_routes(shell::all_command_routes());

  const auto context = shell::build_context_on_thread(assets::embedded_table());
  if (!context) {
    std::fprintf(stderr, "%s\n", shell::context_failure_message(context.error()).data());
    return shell::kStartupFailureExit;
  }
  return app.run(*context, options, argc, argv);
}

}  // namespace vorlin::desktop
