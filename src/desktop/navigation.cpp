/*
 * Puts the view's navigations before shell::decide_navigation and carries out the verdict: load
 * here, hand to the default handler, or drop. Loads the program starts are marked on the view by
 * load_app_page, and the matching decision uses up that mark. Responses are checked as well, so
 * that frame documents and types the view cannot display are ignored. The view never gets a new
 * window.
 */
#include "desktop/navigation.h"

#include <cstdio>
#include <cstring>

#include "desktop/file_manager.h"
#include "shell/navigation_policy.h"

namespace vorlin::desktop {
namespace {

// Key of the mark on the view object: the address the program has asked for and whose decision is
// still to come.
constexpr const char* kProgramLoad = "vorlin-program-load";

shell::NavigationKind kind_of(WebKitNavigationAction* action) {
  switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
      return shell::NavigationKind::link;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
      return shell::NavigationKind::form;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
      return shell::NavigationKind::back_forward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
      return shell::NavigationKind::reload;
    case WEBKIT_NAVIGATION_TYPE_OTHER:
      break;
  }
  return shell::NavigationKind::other;
}

// True once for the address the program itself asked the view to load.
bool take_program_load(WebKitWebView* view, const char* uri) {
  const auto* pending = static_cast<const char*>(g_object_get_data(G_OBJECT(view), kProgramLoad));
  // Only an exact match uses up the mark; a navigation to another address leaves it waiting.
  if (pending == nullptr || uri == nullptr || std::strcmp(pending, uri) != 0) return false;
  // Cleared on first use, so a later navigation by the page to the same address does not pass as
  // the program's own. Setting null also frees the stored copy.
  g_object_set_data(G_OBJECT(view), kProgramLoad, nullptr);
  return true;
}

void decide_action(WebKitWebView* view, WebKitPolicyDecision* decision) {
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const char* current = webkit_web_view_get_uri(view);
  const shell::NavigationKind kind = kind_of(action);
  // The order in the last field matters: take_program_load changes the view's mark, so it runs
  // only for kind "other". A clicked link to the marked address therefore does not use the mark
  // up. Null addresses are passed as empty text.
  const shell::NavigationRequest request{
      uri != nullptr ? uri : "", webkit_navigation_action_is_user_gesture(action) != FALSE, kind,
      current != nullptr ? current : "",
      kind == shell::NavigationKind::other && take_program_load(view, uri)};
  switch (shell::decide_navigation(request)) {
    case shell::NavigationDecision::load:
      webkit_policy_decision_use(decision);
      return;
    case shell::NavigationDecision::open_externally:
      if (auto opened = open_uri_with_default_handler(uri); !opened) {
        std::fprintf(stderr, "Vorlin: could not open %s: %s\n", uri, opened.error().c_str());
      }
      break;
    case shell::NavigationDecision::refuse:
      break;
  }
  // Reached for refused addresses and for those handed to another program, whether or not that
  // succeeded; the view stays on its current page.
  webkit_policy_decision_ignore(decision);
}

// The command channel sees the asking view, not the frame: no frame may hold a document of the
// main view (the page's policy forbids frames as well).
bool refuse_frame_document(WebKitPolicyDecision* decision) {
  if (webkit_response_policy_decision_is_main_frame_main_resource(
          WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
    return false;
  }
  webkit_policy_decision_ignore(decision);
  return true;
}

// TRUE means the decision has been answered here, FALSE leaves it to WebKit's default handling.
gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      decide_action(view, decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      // The second check runs only if the first left the decision unanswered, so it is not ignored
      // twice.
      return refuse_frame_document(decision) || refuse_download(decision) ? TRUE : FALSE;
  }
  return FALSE;
}

// Returning null tells WebKit that no view is provided, so a request for a new window opens none,
// even where the policy allowed the address.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;
}

}  // namespace

// True means the decision has already been ignored and must not be answered again; false leaves it
// untouched for the caller.
bool refuse_download(WebKitPolicyDecision* decision) {
  if (webkit_response_policy_decision_is_mime_type_supported(
          WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
    return false;
  }
  webkit_policy_decision_ignore(decision);
  return true;
}

void open_link_externally(const char* uri, bool user_gesture) {
  if (uri == nullptr) return;
  // Judged as a clicked link, with the remaining fields at their defaults. Only an "open
  // externally" verdict is acted on: an address the policy would load in the view or refuse is
  // silently skipped here.
  const shell::NavigationRequest request{uri, user_gesture, shell::NavigationKind::link};
  if (shell::decide_navigation(request) != shell::NavigationDecision::open_externally) return;
  if (auto opened = open_uri_with_default_handler(uri); !opened) {
    std::fprintf(stderr, "Vorlin: could not open %s: %s\n", uri, opened.error().c_str());
  }
}

void keep_on_app_origin(WebKitWebView* view) {
  // Connect these before the first load, since navigations decided earlier would not pass through
  // the policy.
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_create), nullptr);
}

void load_app_page(WebKitWebView* view, const char* uri) {
  // The mark must be in place before the load starts, because the policy decision looks for it. A
  // second call replaces an unused mark and frees the old copy.
  g_object_set_data_full(G_OBJECT(view), kProgramLoad, g_strdup(uri), g_free);
  webkit_web_view_load_uri(view, uri);
}

}  // namespace vorlin::desktop
