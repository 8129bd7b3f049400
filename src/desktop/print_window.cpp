/*
 * Opens a window that loads one page and prints it after a pause. One heap record per window is
 * shared by the view's signal handlers, the pause timer and the window's destroy handler. A
 * finished load arms the timer, the timer starts the print, and the policy handler keeps the view
 * on the requested page meanwhile. Destroying the window cancels the timer and detaches the view's
 * handlers before the record is freed.
 */
#include "desktop/print_window.h"

#include <cstdlib>
#include <string_view>

#include "desktop/navigation.h"
#include "desktop/web_view.h"

namespace vorlin::desktop {
namespace {

struct PrintWindow {
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  std::string url;
  std::chrono::milliseconds delay;
  std::optional<std::filesystem::path> test_pdf;
  std::function<void()> on_destroyed;
  guint timer = 0;
};

// "page.html#part2" gives "page.html"; without a '#', find returns npos and the whole text comes
// back. The result points into the argument and must not outlive it.
std::string_view without_fragment(std::string_view uri) {
  return uri.substr(0, uri.find('#'));
}

void on_print_finished(WebKitPrintOperation* operation, gpointer) {
  g_object_unref(operation);
}

// The operation's one reference is dropped in the finished handler, or at once when the dialog is
// cancelled and no print will run. Nothing is read from the record after the dialog returns, since
// the dialog runs its own main loop.
void print_page(PrintWindow& print) {
  WebKitPrintOperation* operation = webkit_print_operation_new(print.view);
  if (!print.test_pdf) {
    // The dialog offers "Print to File" for a PDF. Its outcome is the user's to see.
    if (webkit_print_operation_run_dialog(operation, print.window) ==
        WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
      g_object_unref(operation);
    } else {
      g_signal_connect(operation, "finished", G_CALLBACK(on_print_finished), nullptr);
    }
    return;
  }
  GtkPrintSettings* settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  if (char* uri = g_filename_to_uri(print.test_pdf->c_str(), nullptr, nullptr)) {
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
  }
  webkit_print_operation_set_print_settings(operation, settings);
  g_object_unref(settings);
  g_signal_connect(operation, "finished", G_CALLBACK(on_print_finished), nullptr);
  webkit_print_operation_print(operation);
}

gboolean on_print_timer(gpointer data) {
  auto& print = *static_cast<PrintWindow*>(data);
  // Returning G_SOURCE_REMOVE ends this source, so the id is cleared first; otherwise a later load
  // or the destroy handler would try to remove a source that is gone.
  print.timer = 0;
  print_page(print);
  return G_SOURCE_REMOVE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  auto& print = *static_cast<PrintWindow*>(data);
  // A reload before the print began prints once, not twice.
  if (print.timer != 0) g_source_remove(print.timer);
  // With a delay of 400, loads finishing at 0 ms and 300 ms print once, at 700 ms.
  print.timer = g_timeout_add(static_cast<guint>(print.delay.count()), on_print_timer, &print);
}

// Only the incoming address loses its fragment, so the requested URL has to come without one to
// match. Jumps within the page therefore stay allowed, while other targets are ignored here and
// offered to the external link handler.
void decide_action(const PrintWindow& print, WebKitPolicyDecision* decision, bool may_load) {
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* given = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string_view uri = given != nullptr ? given : "";
  if (may_load && without_fragment(uri) == print.url) {
    webkit_policy_decision_use(decision);
    return;
  }
  open_link_externally(given, webkit_navigation_action_is_user_gesture(action) != FALSE);
  webkit_policy_decision_ignore(decision);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  const auto& print = *static_cast<const PrintWindow*>(data);
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
      decide_action(print, decision, true);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      decide_action(print, decision, false);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      return refuse_download(decision) ? TRUE : FALSE;
  }
  return FALSE;
}

// Null tells WebKit that no new view was made, so a script cannot open a window either.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

void on_window_destroy(GtkWidget*, gpointer data) {
  auto& print = *static_cast<PrintWindow*>(data);
  if (print.timer != 0) {
    g_source_remove(print.timer);
    print.timer = 0;
  }
  // The view's handlers carry the same raw pointer, so they have to be gone before the record is
  // deleted.
  g_signal_handlers_disconnect_by_data(print.view, &print);
  // Moved out first, so the callback runs from a local and can be called only once.
  if (auto forget = std::move(print.on_destroyed)) forget();
}

}  // namespace

PrintSetup print_setup_for(WebKitWebContext* context, bool automation) {
  PrintSetup setup;
  setup.context = context;
  if (!automation) return setup;
  if (const char* pdf = g_getenv(kTestPrintPdfVariable); pdf != nullptr && *pdf != '\0') {
    setup.test_pdf = std::filesystem::path(pdf);
  }
  if (const char* delay = g_getenv(kTestPrintDelayVariable); delay != nullptr) {
    char* end = nullptr;
    const long value = std::strtol(delay, &end, 10);
    // "250" sets 250 ms; an empty value, "250ms" and "-1" fail one of the checks and keep the
    // default.
    if (end != delay && *end == '\0' && value >= 0) setup.delay = std::chrono::milliseconds(value);
  }
  return setup;
}

std::expected<void, std::string> open_print_window(Windows& windows, const PrintSetup& setup,
                                                   shell::PrintWindowRequest request) {
  if (setup.context == nullptr) return std::unexpected(std::string("Printing is not ready"));
  // Labels are unique among open windows. Both early errors return before anything is created, and
  // the request's on_destroyed is not called for them.
  if (windows.find(request.label) != nullptr) {
    return std::unexpected("A window labelled " + request.label + " is already open");
  }
  WebKitWebView* view = create_print_web_view(setup.context);
  AppWindow& window = windows.open(
      WindowOptions{request.label, request.title, request.width, request.height, 0, 0}, view);

  // Owned by the destroy connection below: its closure notifier deletes the record once the
  // handler is disconnected, after on_window_destroy has run.
  auto* print =
      new PrintWindow{window.gtk_window(), view,           request.url,
                      setup.delay,         setup.test_pdf, std::move(request.on_destroyed)};
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), print);
  g_signal_connect(view, "create", G_CALLBACK(on_create), print);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), print);
  g_signal_connect_data(
      window.gtk_window(), "destroy", G_CALLBACK(on_window_destroy), print,
      [](gpointer data, GClosure*) { delete static_cast<PrintWindow*>(data); }, G_CONNECT_DEFAULT);

  // Loading starts after the handlers are connected, so the first navigation already passes the
  // policy check.
  webkit_web_view_load_uri(view, print->url.c_str());
  window.show();
  return {};
}

}  // namespace vorlin::desktop
