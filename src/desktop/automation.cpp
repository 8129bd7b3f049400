/*
 * Allows automation on a web context and answers each session that starts with the program's name,
 * its version and its main view. One AutomationTarget serves both signal handlers: the connection
 * on the context owns it, and the sessions' connections only borrow the pointer.
 */
#include "desktop/automation.h"

#include <string>

namespace vorlin::desktop {
namespace {

struct AutomationTarget {
  std::string name;
  config::SemanticVersion version;
  std::function<WebKitWebView*()> main_view;
};

// Asks the callback each time and hands out the view that exists then, so no new view is created
// for the session.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer data) {
  return static_cast<AutomationTarget*>(data)->main_view();
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  const auto* target = static_cast<AutomationTarget*>(data);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, target->name.c_str());
  webkit_application_info_set_version(info, static_cast<guint64>(target->version.major),
                                      static_cast<guint64>(target->version.minor),
                                      static_cast<guint64>(target->version.patch));
  webkit_automation_session_set_application_info(session, info);
  // The session keeps its own reference, so the one from the creation is released.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

}  // namespace

void allow_automation(WebKitWebContext* context, const config::AppConfig& config,
                      std::function<WebKitWebView*()> main_view) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The name and version are copied, so the target doesn't depend on the configuration's lifetime.
  auto* target =
      new AutomationTarget{std::string(config.product_name), config.version, std::move(main_view)};
  g_signal_connect_data(
      context, "automation-started", G_CALLBACK(on_automation_started), target,
      [](gpointer data, GClosure*) { delete static_cast<AutomationTarget*>(data); },
      G_CONNECT_DEFAULT);
}

}  // namespace vorlin::desktop
