#include "desktop/navigation.h"

#include <cstdio>

#include "desktop/file_manager.h"
#include "shell/navigation_policy.h"

namespace vorlin::desktop {
namespace {

void decide_action(WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const bool gesture = webkit_navigation_action_is_user_gesture(action) != FALSE;
  if (shell::decide_navigation(uri != nullptr ? uri : "", gesture) ==
      shell::NavigationDecision::load) {
    webkit_policy_decision_use(decision);
    return;
  }
  open_link_externally(uri, gesture);
  webkit_policy_decision_ignore(decision);
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      decide_action(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      return refuse_download(decision) ? TRUE : FALSE;
  }
  return FALSE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

}  // namespace

bool refuse_download(WebKitPolicyDecision* decision) {
  if (webkit_response_policy_decision_is_mime_type_supported(
          WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
    return false;
  }
  webkit_policy_decision_ignore(decision);
  return true;
}

void open_link_externally(const char* uri, bool user_gesture) {
  if (uri == nullptr ||
      shell::decide_navigation(uri, user_gesture) != shell::NavigationDecision::open_externally) {
    return;
  }
  if (auto opened = open_uri_with_default_handler(uri); !opened) {
    std::fprintf(stderr, "Vorlin: could not open %s: %s\n", uri, opened.error().c_str());
  }
}

void keep_on_app_origin(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

}  // namespace vorlin::desktop
