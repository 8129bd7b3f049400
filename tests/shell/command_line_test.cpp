/*
 * Checks the reading of the command line and the replies that need no window. Arguments are first
 * parsed into an action, an automation flag and, for bad input, a problem. reply_to then turns
 * that result into an exit code and the text for each output stream, or into nothing when the
 * program should go on and start.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorlin::shell {
namespace {

using Action = CommandLine::Action;

// Takes the arguments alone, without the program's name in front.
CommandLine parse(std::vector<const char*> arguments) {
  return parse_command_line(arguments);
}

TEST(CommandLine, ReadsEachOption) {
  struct Case {
    std::vector<const char*> arguments;
    Action action;
    bool automation;
  };
  // The action and the automation flag are independent: --automation stays set beside --version.
  // With both --version and --help, help wins.
  const std::vector<Case> cases{
      {{}, Action::run, false},
      {{"--automation"}, Action::run, true},
      {{"--version"}, Action::version, false},
      {{"--help"}, Action::help, false},
      {{"--version", "--help"}, Action::help, false},
      {{"--automation", "--version"}, Action::version, true},
  };
  for (const auto& c : cases) {
    const auto line = parse(c.arguments);
    EXPECT_EQ(line.action, c.action) << testing::PrintToString(c.arguments);
    EXPECT_EQ(line.automation, c.automation) << testing::PrintToString(c.arguments);
  }
}

TEST(CommandLine, NamesWhatItDoesNotUnderstand) {
  struct Case {
    std::vector<const char*> arguments;
    const char* problem;
  };
  // Options must match as a whole, so --automation=1 is unknown. One unknown option makes the line
  // invalid even when --help stands before it.
  const std::vector<Case> cases{
      {{"--verbose"}, "unknown option '--verbose'"},
      {{"-h"}, "unknown option '-h'"},
      {{"--help", "--versoin"}, "unknown option '--versoin'"},
      {{"--automation=1"}, "unknown option '--automation=1'"},
      {{"notes.md"}, "unexpected argument 'notes.md'"},
  };
  for (const auto& c : cases) {
    const auto line = parse(c.arguments);
    EXPECT_EQ(line.action, Action::invalid) << c.problem;
    EXPECT_EQ(line.problem, c.problem);
  }
}

TEST(CommandLine, RepliesWithoutOpeningAWindow) {
  // No reply means that the program should start as usual.
  EXPECT_FALSE(reply_to(parse({"--automation"}), "Vorlin", "0.1.3"));

  const auto version = reply_to(parse({"--version"}), "Vorlin", "0.1.3");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->exit_code, 0);
  EXPECT_EQ(version->out, "Vorlin 0.1.3\n");
  EXPECT_EQ(version->err, "");

  const auto help = reply_to(parse({"--help"}), "Vorlin", "0.1.3");
  ASSERT_TRUE(help);
  EXPECT_EQ(help->exit_code, 0);
  EXPECT_EQ(help->out, usage_text());
  for (const char* option : {"--automation", "--version", "--help"}) {
    EXPECT_NE(help->out.find(option), std::string::npos) << option;
  }

  const auto wrong = reply_to(parse({"--bogus"}), "Vorlin", "0.1.3");
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->exit_code, kUsageExit);
  EXPECT_EQ(wrong->out, "");
  // The problem comes first and the usage after it, both on the error stream. The normal output
  // stays empty, so a script reading it gets no stray text.
  EXPECT_EQ(wrong->err, "vorlin: unknown option '--bogus'\n" + usage_text());
}

}  // namespace
}  // namespace vorlin::shell
