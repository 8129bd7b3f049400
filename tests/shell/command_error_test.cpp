/*
 * Checks the JSON that a command error turns into, with the message before the status, and how a
 * failed file operation becomes such an error.
 */
#include "shell/command_error.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vorlin::shell {
namespace {

TEST(CommandError, RejectsWithErrorBeforeStatus) {
  EXPECT_EQ(command_error_to_invoke_error(command_error(404, "File not found")).dump(),
            R"({"error":"File not found","status":404})");
  EXPECT_EQ(command_error_to_value(command_error(404, "Project not found: p-1"))["error"],
            "Project not found: p-1");
}

TEST(CommandError, AnInputOutputFailureIs500WithThePlatformsDescription) {
  // With an error code as argument, file_size reports the missing file there instead of throwing.
  // The platform words the message, so the test looks for that text and doesn't spell it out.
  std::error_code error;
  (void)std::filesystem::file_size("/definitely/not/here", error);
  const CommandError converted = command_error_from_io(error);
  EXPECT_EQ(converted.status, 500);
  EXPECT_NE(converted.message.find(error.message()), std::string::npos) << converted.message;
  EXPECT_NE(converted.message, "File not found");
}

}  // namespace
}  // namespace vorlin::shell
