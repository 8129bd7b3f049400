#pragma once

#include <string_view>

namespace vorlin::shell {

enum class NavigationDecision {
  load,             // stays in the web view
  open_externally,  // handed to the desktop's default handler, the web view stays where it is
  refuse,
};

enum class NavigationKind { link, form, back_forward, reload, other };

struct NavigationRequest {
  std::string_view uri;
  bool user_gesture = false;
  NavigationKind kind = NavigationKind::other;
  std::string_view current_uri;       // what the view shows now
  bool requested_by_program = false;  // the program's own load (start-up)
};

// The main view shows only the application origin, and loads a page of it only when the program
// or the user asks: the start-up load, a reload, going back or forward, or a link the user
// follows; a document's own markup (a refresh, a form, a frame) moves nothing. Web and mail links
// the user follows go to the desktop's default handler. Frames may be blank.
NavigationDecision decide_navigation(const NavigationRequest& request);

}  // namespace vorlin::shell
