#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/permission_table.h"
#include "shell/builtin_commands.h"
#include "shell/dispatcher.h"
#include "shell/uri_scheme.h"

namespace vorlin::shell {

// The page's own origin: the only one whose calls the channel accepts.
inline constexpr std::string_view kAppOrigin = "vorlin://localhost";

// The command channel ipc://localhost/<percent-encoded command name>: the page POSTs the JSON
// argument object and gets the JSON result (200) or the rejection value (an error status).
// Only the main window's page on the application origin may call it.
class CommandChannel {
 public:
  CommandChannel(Dispatcher& dispatcher, const BuiltinCommands& builtins,
                 const config::PermissionTable& permissions,
                 std::size_t max_body_bytes = kMaxRequestBodyBytes)
      : dispatcher_(dispatcher),
        builtins_(builtins),
        permissions_(permissions),
        max_body_bytes_(max_body_bytes) {}

  void handle(UriSchemeRequest request, const UriSchemeResponder& respond);

 private:
  void call_builtin(const std::string& name, const Json& args, const config::CommandCaller& caller,
                    const UriSchemeResponder& respond);

  Dispatcher& dispatcher_;
  const BuiltinCommands& builtins_;
  const config::PermissionTable& permissions_;
  std::size_t max_body_bytes_;
};

// True for a page the program serves itself, on the application origin.
bool is_app_page(std::string_view page_uri);

// The status a rejection is answered with: a CommandError's own, 400 for the plain-text ones.
std::uint16_t rejection_status(const Rejection& rejection);

// A JSON answer with the header that lets the application origin read it. Ordered, so a
// reply's keys reach the page in the order the command wrote them.
UriSchemeResponse channel_response(std::uint16_t status, const OrderedJson& body);
// The same for a JSON text already written.
UriSchemeResponse channel_text_response(std::uint16_t status, std::string body);

std::string command_not_found(std::string_view name);
std::string command_not_allowed(std::string_view name);

}  // namespace vorlin::shell
