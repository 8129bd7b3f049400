#include "shell/uri_scheme.h"

#include <algorithm>
#include <cctype>

namespace vorlin::shell {

std::optional<SchemeAddress> parse_scheme_address(std::string_view uri) {
  const auto colon = uri.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  SchemeAddress address;
  address.scheme = std::string(uri.substr(0, colon));
  std::transform(address.scheme.begin(), address.scheme.end(), address.scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string_view rest = uri.substr(colon + 3);
  rest = rest.substr(0, rest.find_first_of("?#"));
  const auto slash = rest.find('/');
  address.host = std::string(rest.substr(0, slash));
  std::transform(address.host.begin(), address.host.end(), address.host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  address.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  return address;
}

}  // namespace vorlin::shell
