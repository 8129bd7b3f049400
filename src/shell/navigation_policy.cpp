/*
 * Decides what becomes of a navigation from its address, its kind and whether a user gesture began
 * it. Forms are refused first, then blank and application pages are settled, and what remains can
 * at best be opened outside the view. An address that no rule accepts is refused.
 */
#include "shell/navigation_policy.h"

#include "shell/command_channel.h"
#include "shell/uri_scheme.h"

namespace vorlin::shell {
namespace {

// The scheme must be given in lower case, as only the address is folded. The colon test keeps
// https from matching http: the character at index 4 is an s.
bool has_scheme(std::string_view uri, std::string_view scheme) {
  if (uri.size() <= scheme.size() || uri[scheme.size()] != ':') return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    const char c = uri[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != scheme[i]) return false;
  }
  return true;
}

std::string_view without_fragment(std::string_view uri) {
  return uri.substr(0, uri.find('#'));
}

bool asked_for(const NavigationRequest& request) {
  switch (request.kind) {
    case NavigationKind::reload:
    case NavigationKind::back_forward:
      return true;
    case NavigationKind::link:
      return request.user_gesture;
    case NavigationKind::form:
    case NavigationKind::other:
      break;
  }
  // A move within the page shown (an in-page anchor) loads nothing.
  return request.requested_by_program ||
         (is_app_page(request.current_uri) &&
          without_fragment(request.uri) == without_fragment(request.current_uri));
}

}  // namespace

NavigationDecision decide_navigation(const NavigationRequest& request) {
  const std::string_view uri = request.uri;
  if (request.kind == NavigationKind::form) return NavigationDecision::refuse;
  // An inline frame's document (about:srcdoc) would share the page's origin and so the command
  // channel: the main view holds no frames.
  if (uri == "about:blank") return NavigationDecision::load;
  if (is_app_page(uri)) {
    return asked_for(request) ? NavigationDecision::load : NavigationDecision::refuse;
  }
  // Parsing demands the "://" as well, so http:page is refused even with a gesture. Mail addresses
  // have no such part and skip that test.
  const bool external = (has_scheme(uri, "http") || has_scheme(uri, "https")) &&
                        parse_scheme_address(uri).has_value();
  if ((external || has_scheme(uri, "mailto")) && request.user_gesture) {
    return NavigationDecision::open_externally;
  }
  return NavigationDecision::refuse;
}

}  // namespace vorlin::shell
