/*
 * Turns the program's arguments into a `CommandLine`, then into the text and exit code to finish
 * with, or into nothing when the window should open. Parsing prints nothing itself: help and
 * version text is returned as `out` with code 0, a bad argument as `err` with `kUsageExit`.
 */
#include "shell/command_line.h"

namespace vorlin::shell {

CommandLine parse_command_line(std::span<const char* const> arguments) {
  CommandLine line;
  bool help = false;
  bool version = false;
  for (std::string_view argument : arguments) {
    if (argument == "--automation") {
      line.automation = true;
    } else if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else {
      // An unknown option wins over --help: a typo must not pass unnoticed.
      line.action = CommandLine::Action::invalid;
      // `--hlep` gives "unknown option '--hlep'", while `notes` gives "unexpected argument
      // 'notes'".
      line.problem = (argument.starts_with('-') ? "unknown option '" : "unexpected argument '") +
                     std::string(argument) + "'";
      return line;
    }
  }
  // Deciding after the loop makes the order of the options irrelevant: `--version --help` and
  // `--help --version` both show the help. `--automation` beside them does not change the action.
  if (help) {
    line.action = CommandLine::Action::help;
  } else if (version) {
    line.action = CommandLine::Action::version;
  }
  return line;
}

std::string usage_text() {
  return "Usage: vorlin [--automation | --version | --help]\n"
         "Opens the Vorlin window: the Markdown documentation of your project folders.\n"
         "\n"
         "Options:\n"
         "  --automation  let WebKitWebDriver drive the window (for end-to-end tests)\n"
         "  --version     print the version and exit\n"
         "  --help        print this help and exit\n";
}

std::optional<CommandLineReply> reply_to(const CommandLine& line, std::string_view product_name,
                                         std::string_view version) {
  switch (line.action) {
    case CommandLine::Action::run:
      return std::nullopt;
    case CommandLine::Action::help:
      return CommandLineReply{0, usage_text(), {}};
    case CommandLine::Action::version:
      return CommandLineReply{0, std::string(product_name) + " " + std::string(version) + "\n", {}};
    case CommandLine::Action::invalid:
      break;
  }
  return CommandLineReply{kUsageExit, {}, "vorlin: " + line.problem + "\n" + usage_text()};
}

}  // namespace vorlin::shell
