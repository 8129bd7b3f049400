#include "desktop/application.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>

#include "desktop/automation.h"
#include "desktop/navigation.h"
#include "desktop/uri_scheme.h"
#include "desktop/web_context.h"
#include "desktop/web_view.h"
#include "shell/app_origin.h"

namespace vorlin::desktop {
void register_project_asset_scheme(WebKitWebContext* context, shell::ManagedState& state);
namespace {

constexpr const char* kAppAddress = "vorlin://localhost/";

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

RunOptions parse_run_options(int argc, char** argv) {
  RunOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) options.automation = true;
  }
  return options;
}

Application::Application() : windows_([] { gtk_main_quit(); }), handle_(windows_) {}

void Application::register_uri_scheme(std::string scheme, shell::UriSchemeHandler handler) {
  schemes_.emplace_back(std::move(scheme), std::move(handler));
}

WebKitWebView* Application::main_view() const {
  AppWindow* main = windows_.find("main");
  return main != nullptr ? main->web_view() : nullptr;
}

int Application::run(const shell::AppContext& context, const RunOptions& options, int& argc,
                     char**& argv) {
  if (!gtk_init_check(&argc, &argv)) {
    report(shell::run_failure_message(display_failure()));
    return shell::kStartupFailureExit;
  }
  context_ = context;
  const config::AppConfig& config = *context.config;

  WebDataFolders folders;
  if (auto data = shell::app_data_dir(config.identifier)) folders.data = *data / "webview";
  if (auto cache = shell::app_cache_dir(config.identifier)) folders.cache = *cache / "webview";
  const auto web = create_web_context(folders);

  dispatcher_.emplace(std::move(routes_), state_, handle_, pool_);
  channel_.emplace(*dispatcher_, builtins_, *context.permissions);
  const WindowLabelOf label_of = [this](WebKitWebView* view) { return windows_.label_of(view); };
  schemes_.emplace(schemes_.begin(), "ipc",
                   [this](shell::UriSchemeRequest request, shell::UriSchemeResponder respond) {
                     channel_->handle(std::move(request), std::move(respond));
                   });
  schemes_.emplace(schemes_.begin(), "vorlin",
                   [this](shell::UriSchemeRequest request, shell::UriSchemeResponder respond) {
                     shell::serve_app_origin(*context_, request, respond);
                   });
  for (auto& [scheme, handler] : schemes_) {
    allow_scheme_from_app_origin(web.get(), scheme);
    desktop::register_uri_scheme(web.get(), scheme, std::move(handler), label_of);
  }
  schemes_.clear();
  register_project_asset_scheme(web.get(), state_);

  if (options.automation) allow_automation(web.get(), config, [this] { return main_view(); });

  const config::WindowConfig& main = config.main_window;
  AppWindow& window =
      windows_.open(WindowOptions{std::string(main.label), std::string(main.title), main.width,
                                  main.height, main.min_width, main.min_height},
                    create_main_web_view(web.get(), options.automation));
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
  gtk_main();
  return 0;
}

}  // namespace vorlin::desktop
