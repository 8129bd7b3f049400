#pragma once

#include <string_view>

namespace vorlin::shell {

enum class NavigationDecision {
  load,             // stays in the web view
  open_externally,  // handed to the desktop's default handler, the web view stays where it is
  refuse,
};

// The main view shows only the application origin; web and mail links the user follows go to
// the desktop's default handler; nothing else loads. Frames may also be blank.
NavigationDecision decide_navigation(std::string_view uri, bool user_gesture);

}  // namespace vorlin::shell
