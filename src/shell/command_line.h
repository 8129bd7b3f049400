#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlin::shell {

// What the command line asks for; read before anything needs a display.
struct CommandLine {
  enum class Action { run, help, version, invalid };
  Action action = Action::run;
  bool automation = false;  // let WebKitWebDriver drive the main view
  std::string problem;      // for invalid: the argument that is not understood, said plainly
};

// The arguments after the program's name.
CommandLine parse_command_line(std::span<const char* const> arguments);

std::string usage_text();

// What the program prints and its exit code when the command line asks for no window.
struct CommandLineReply {
  int exit_code = 0;
  std::string out;
  std::string err;
};

inline constexpr int kUsageExit = 2;

// None when the window is to open.
std::optional<CommandLineReply> reply_to(const CommandLine& line, std::string_view product_name,
                                         std::string_view version);

}  // namespace vorlin::shell
