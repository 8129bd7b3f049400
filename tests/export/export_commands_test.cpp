/*
 * Runs the save and print export commands through their registered routes, with a fake application
 * handle in place of the real dialog and window. Each test sets the fake's answer, sends JSON
 * arguments through call(), and then looks at the reply, at the requests the fake recorded and at
 * the files in a temporary folder. Printed pages end up in a PreviewState that the fixture shares
 * with the managed state, so tests can follow a page from the command to its removal when the
 * window is destroyed.
 */
#include "export/export_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "export/preview_state.h"
#include "export/save_export.h"
#include "shell/managed_state.h"
#include "support/fake_app_handle.h"
#include "support/temp_dir.h"

namespace vorlin::exports {
namespace {

using testing_support::read_file;
using testing_support::TempDir;

// Answers the save dialog as the test says and keeps the print windows it was asked for.
class ExportAppHandle : public testing_support::FakeAppHandle {
 public:
  // The request is recorded before the answer is given, so the dialog's contents can be checked
  // even when the user cancels or the dialog fails.
  std::expected<std::optional<std::string>, std::string> ask_save_location(
      const shell::SaveDialogRequest& request) override {
    dialogs.push_back(request);
    return save_answer;
  }
  std::expected<void, std::string> open_print_window(shell::PrintWindowRequest request) override {
    // A refusal comes before the recording, so windows holds accepted requests only. The empty
    // default text means that windows are accepted.
    if (!print_refusal.empty()) return std::unexpected(print_refusal);
    windows.push_back(std::move(request));
    return {};
  }

  // Two layers: an unexpected value is a dialog that failed, an empty optional is a user who
  // cancelled, and a string is the chosen location as a path or a file URL. The default is a
  // cancel.
  std::expected<std::optional<std::string>, std::string> save_answer = std::nullopt;
  std::string print_refusal;
  std::vector<shell::SaveDialogRequest> dialogs;
  std::vector<shell::PrintWindowRequest> windows;
};

class ExportCommands : public testing::Test {
 protected:
  ExportCommands() {
    add_export_commands(routes_);
    // The managed state gets the same object that previews_ points to. With a copy, the pages
    // stored by a handler would be invisible to the tests.
    state_.manage(previews_);
  }

  shell::Reply call(const std::string& name, Json args) {
    const shell::CommandRoute* route = routes_.find(name);
    // Throws because there is no reply to return without a route; GoogleTest reports the exception
    // as a failure of the running test.
    if (route == nullptr) throw std::runtime_error("no route " + name);
    return route->handler(shell::CommandCall(name, std::move(args), state_, app_));
  }

  // Puts a reply into one comparable string. {"error":"No display","status":500} becomes "No
  // display (500)", a rejection that is not an object is dumped as JSON, and a success gives a
  // marker that no expected error equals.
  static std::string error_of(const shell::Reply& reply) {
    if (reply) return "<succeeded>";
    const Json& rejection = reply.error();
    return rejection.is_object() ? rejection.value("error", "") + " (" +
                                       std::to_string(rejection.value("status", 0)) + ")"
                                 : rejection.dump();
  }

  TempDir dir_;
  shell::CommandRoutes routes_;
  shell::ManagedState state_;
  std::shared_ptr<PreviewState> previews_ = std::make_shared<PreviewState>();
  ExportAppHandle app_;
};

TEST_F(ExportCommands, BothAreAsynchronous) {
  for (const char* name : {"save_export_html", "print_export_html"}) {
    ASSERT_NE(routes_.find(name), nullptr) << name;
    EXPECT_EQ(routes_.find(name)->mode, shell::CommandMode::async) << name;
  }
}

TEST_F(ExportCommands, SaveAsksWithTheSuggestedNameAndWritesThePageWhereTheUserChose) {
  const auto target = dir_ / "chosen elsewhere.html";
  app_.save_answer = target.string();
  // The accented letter and the final newline show that the text reaches the file byte for byte.
  const std::string page = "<!doctype html><title>Guide</title><p>caf\u00e9</p>\n";
  const auto reply = call("save_export_html", {{"fileName", "guide.html"}, {"html", page}});
  ASSERT_TRUE(reply) << error_of(reply);
  // Comparing the dumped text means the answer may hold nothing besides the path.
  EXPECT_EQ(reply->dump(), OrderedJson({{"path", target.string()}}).dump());
  EXPECT_EQ(read_file(target), page);

  ASSERT_EQ(app_.dialogs.size(), 1U);
  EXPECT_EQ(app_.dialogs[0].title, "Save HTML export");
  EXPECT_EQ(app_.dialogs[0].suggested_name, "guide.html");
  EXPECT_EQ(app_.dialogs[0].filter_name, "HTML document");
  EXPECT_EQ(app_.dialogs[0].extensions, std::vector<std::string>{"html"});
}

TEST_F(ExportCommands, SaveReplacesAnExistingFileWholeAndWritesAnEmptyPage) {
  // The old content is longer than the new, so a file that was overwritten without being truncated
  // would keep a visible tail.
  const auto target = dir_.write_file("old.html", "an older and much longer export");
  app_.save_answer = "file://" + target.string();
  ASSERT_TRUE(call("save_export_html", {{"fileName", "x.html"}, {"html", "new"}}));
  EXPECT_EQ(read_file(target), "new");
  ASSERT_TRUE(call("save_export_html", {{"fileName", "x.html"}, {"html", ""}}));
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(read_file(target), "");
}

TEST_F(ExportCommands, CancellingAnswersANullPathAndWritesNothing) {
  app_.save_answer = std::nullopt;
  const auto reply = call("save_export_html", {{"fileName", "guide.html"}, {"html", "<p>x</p>"}});
  ASSERT_TRUE(reply) << error_of(reply);
  EXPECT_EQ(reply->dump(), R"({"path":null})");
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(ExportCommands, SaveFailuresAnswer500AndLeaveTheTargetAsItWas) {
  const auto kept = dir_.write_file("kept.html", "kept");
  // Mode 0500 lets the owner list and enter the folder but not create files in it.
  const auto locked = dir_.make_dir("locked");
  ::chmod(locked.c_str(), 0500);
  struct Case {
    std::expected<std::optional<std::string>, std::string> answer;
    std::string error;
  };
  // In order: a scheme other than file, a path that is not absolute, a file URL naming a foreign
  // host, and a dialog error whose text is passed on unchanged.
  const std::vector<Case> cases = {
      {std::string("https://example.com/guide.html"), "URL is not a valid path (500)"},
      {std::string("relative/guide.html"), "URL is not a valid path (500)"},
      {std::string("file://host/guide.html"), "URL is not a valid path (500)"},
      {std::unexpected(std::string("No display")), "No display (500)"},
  };
  for (const auto& [answer, error] : cases) {
    app_.save_answer = answer;
    EXPECT_EQ(error_of(call("save_export_html", {{"fileName", "g.html"}, {"html", "x"}})), error);
  }
  // A folder in the way of the target, and a folder that cannot be written to.
  app_.save_answer = locked.string();
  EXPECT_NE(error_of(call("save_export_html", {{"fileName", "g.html"}, {"html", "x"}})),
            "<succeeded>");
  // Root is not bound by the permission bits, so the write would succeed and the check would mean
  // nothing.
  if (::geteuid() != 0) {
    app_.save_answer = (locked / "g.html").string();
    EXPECT_NE(error_of(call("save_export_html", {{"fileName", "g.html"}, {"html", "x"}})),
              "<succeeded>");
  }
  ::chmod(locked.c_str(), 0700);
  EXPECT_EQ(read_file(kept), "kept");
}

TEST_F(ExportCommands, FileUrlsAreDecodedToPaths) {
  EXPECT_EQ(location_path("file:///tmp/my%20guide.html"),
            std::filesystem::path("/tmp/my guide.html"));
  // "localhost" counts as this machine, just like an empty host.
  EXPECT_EQ(location_path("file://localhost/tmp/a.html"), std::filesystem::path("/tmp/a.html"));
  // %00 would decode to a NUL, which ends a path early in system calls; %zz is no hexadecimal
  // pair. Both make the whole location invalid instead of being kept as written.
  EXPECT_FALSE(location_path("file:///tmp/a%00b.html"));
  EXPECT_FALSE(location_path("file:///tmp/a%zz.html"));
}

TEST_F(ExportCommands, MissingOrMistypedArgumentsAreRejectedBeforeAnything) {
  // Each row lacks a required argument or gives one the wrong type.
  for (const auto& [name, args] : std::vector<std::pair<std::string, Json>>{
           {"save_export_html", {{"html", "x"}}},
           {"save_export_html", {{"fileName", "a"}, {"html", 3}}},
           {"print_export_html", {{"title", "t"}}},
           {"print_export_html", {{"title", 1}, {"html", "x"}}}}) {
    EXPECT_FALSE(call(name, args)) << name << " " << args.dump();
  }
  EXPECT_TRUE(app_.dialogs.empty());
  EXPECT_TRUE(app_.windows.empty());
  EXPECT_EQ(previews_->size(), 0U);
}

TEST_F(ExportCommands, PrintStoresThePageAndOpensItsOwnWindowPerCall) {
  ASSERT_TRUE(call("print_export_html", {{"title", "Guide"}, {"html", "<p>one</p>"}}));
  ASSERT_TRUE(call("print_export_html", {{"title", ""}, {"html", "<p>two</p>"}}));
  ASSERT_EQ(app_.windows.size(), 2U);
  // Bound only after both calls, because another push_back could move the vector's elements and
  // leave the reference dangling.
  const auto& first = app_.windows[0];
  // The id is taken from the label and then looked for in the URL and in the stored pages, which
  // proves that all three agree.
  const std::string id = first.label.substr(std::string("print-").size());
  EXPECT_EQ(first.label, "print-" + id);
  EXPECT_EQ(id.size(), 36U);
  EXPECT_EQ(first.url, "export-preview://localhost/" + id);
  EXPECT_EQ(first.title, "Guide \u2014 Print");
  EXPECT_EQ(first.width, 900);
  EXPECT_EQ(first.height, 1000);
  // An empty title is not replaced, so the suffix stands alone with its leading blank.
  EXPECT_EQ(app_.windows[1].title, " \u2014 Print");
  EXPECT_NE(app_.windows[1].label, first.label);

  EXPECT_EQ(previews_->fetch(id), "<p>one</p>");
  EXPECT_EQ(previews_->size(), 2U);
  // Destroying one window forgets its page only.
  app_.windows[0].on_destroyed();
  EXPECT_FALSE(previews_->fetch(id).has_value());
  EXPECT_EQ(previews_->size(), 1U);
}

TEST_F(ExportCommands, ARefusedWindowAnswers500) {
  app_.print_refusal = "no display";
  EXPECT_EQ(error_of(call("print_export_html", {{"title", "t"}, {"html", "x"}})),
            "no display (500)");
}

}  // namespace
}  // namespace vorlin::exports
