#include "shell/navigation_policy.h"

#include "shell/command_channel.h"
#include "shell/uri_scheme.h"

namespace vorlin::shell {
namespace {

bool has_scheme(std::string_view uri, std::string_view scheme) {
  if (uri.size() <= scheme.size() || uri[scheme.size()] != ':') return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    const char c = uri[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != scheme[i]) return false;
  }
  return true;
}

}  // namespace

NavigationDecision decide_navigation(std::string_view uri, bool user_gesture) {
  if (is_app_page(uri) || uri == "about:blank" || uri == "about:srcdoc") {
    return NavigationDecision::load;
  }
  const bool external = (has_scheme(uri, "http") || has_scheme(uri, "https")) &&
                        parse_scheme_address(uri).has_value();
  if ((external || has_scheme(uri, "mailto")) && user_gesture) {
    return NavigationDecision::open_externally;
  }
  return NavigationDecision::refuse;
}

}  // namespace vorlin::shell
