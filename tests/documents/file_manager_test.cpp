/*
 * Checks the two ways a project file reaches the desktop, being revealed in the file manager and
 * being opened by its default application. A path must first lead to an existing file inside the
 * project; opening also asks for consent when the file would run. A fake app records the paths it
 * receives, so the tests see both the result and whether the desktop was reached. A failing
 * variant of it shows how the desktop's own errors are passed on.
 */
#include "documents/file_manager.h"

#include <gtest/gtest.h>

#include "documents/document_tree.h"
#include "documents/runnable_file.h"
#include "support/fake_app_handle.h"

namespace vorlin::documents {
namespace {

struct ExistingCase {
  const char* name;
  const char* path;
  int status;  // 0: handed to the desktop
  const char* message = "";
};

class RevealAndOpen : public ::testing::TestWithParam<ExistingCase> {
 protected:
  // Adds a file that is not a document, since these calls are not limited to Markdown.
  RevealAndOpen() { tree.write("picture.png", "\x89PNG\r\n"); }
  testing::DocumentTree tree;
  testing_support::FakeAppHandle app;
};

TEST_P(RevealAndOpen, HandOnlyExistingProjectFilesToTheDesktop) {
  const auto& c = GetParam();
  const auto revealed = reveal_file_at(app, tree.root(), c.path);
  const auto opened = open_file_externally_at(app, tree.root(), c.path);
  if (c.status == 0) {
    ASSERT_TRUE(revealed.has_value()) << revealed.error().message;
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    const std::filesystem::path expected = tree.root() + "/" + c.path;
    // Exactly one path in each list: each call reaches the desktop once, with the project root put
    // before the relative path.
    EXPECT_EQ(app.revealed, std::vector{expected});
    EXPECT_EQ(app.opened, std::vector{expected});
  } else {
    for (const auto& result : {revealed, opened}) {
      ASSERT_FALSE(result.has_value());
      EXPECT_EQ(result.error().status, c.status);
      EXPECT_EQ(result.error().message, c.message);
    }
    // An error alone would not show that the refusal came before the hand-over; the empty lists
    // do.
    EXPECT_TRUE(app.revealed.empty());
    EXPECT_TRUE(app.opened.empty());
  }
}

// A link whose target lies outside is refused with 403 like a path that climbs out with "..",
// though its own name is inside. A folder and a FIFO exist but are not regular files, so they get
// the same 404 as a missing one. A leading blank belongs to the name " a.md"; only a path made of
// blanks counts as none.
INSTANTIATE_TEST_SUITE_P(
    Table, RevealAndOpen,
    ::testing::Values(ExistingCase{"document", "guide/a.md", 0},
                      ExistingCase{"any_project_file", "picture.png", 0},
                      ExistingCase{"path_with_blank", " a.md", 0},
                      ExistingCase{"blank", "  ", 400, "No file path provided"},
                      ExistingCase{"outside", "../outside/secret.md", 403, "Access denied"},
                      ExistingCase{"link_out", "link-outfile.md", 403, "Access denied"},
                      ExistingCase{"folder", "guide", 404, "File not found"},
                      ExistingCase{"fifo", "fifo.md", 404, "File not found"},
                      ExistingCase{"missing", "missing.md", 404, "File not found"}),
    [](const auto& p) { return std::string(p.param.name); });

// Refuses both requests with different texts, so a test can tell which of the two calls an error
// came from. Nothing is recorded, as the recording methods are replaced.
class FailingDesktop : public testing_support::FakeAppHandle {
 public:
  std::expected<void, std::string> open_with_default_handler(
      const std::filesystem::path&) override {
    return std::unexpected("no application for this file");
  }
  std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path&) override {
    return std::unexpected("no file manager");
  }
};

TEST(RevealAndOpenFailure, DesktopFailureIsA500WithItsText) {
  testing::DocumentTree tree;
  FailingDesktop app;
  const auto revealed = reveal_file_at(app, tree.root(), "a.md");
  ASSERT_FALSE(revealed.has_value());
  EXPECT_EQ(revealed.error().status, 500);
  EXPECT_EQ(revealed.error().message, "no file manager");
  const auto opened = open_file_externally_at(app, tree.root(), "a.md");
  ASSERT_FALSE(opened.has_value());
  EXPECT_EQ(opened.error().message, "no application for this file");
}

}  // namespace
}  // namespace vorlin::documents

namespace vorlin::documents {
namespace {

struct RunnableCase {
  const char* name;
  const char* path;
  const char* bytes;
  // The owner's execute bit is set on the file before it is opened.
  bool executable;
  // Opening must be refused until the user agrees; if false, the file is handed over at once.
  bool runs;
};

class OpenRunnable : public ::testing::TestWithParam<RunnableCase> {
 protected:
  testing::DocumentTree tree;
  testing_support::FakeAppHandle app;
};

TEST_P(OpenRunnable, AsksBeforeAFileThatWouldRunIsHandedOver) {
  const auto& c = GetParam();
  tree.write(c.path, c.bytes);
  const std::filesystem::path file = tree.root() + "/" + c.path;
  // The bit is added to the existing permissions; replacing them would leave the file unreadable
  // for its owner and the check of its contents with nothing to read.
  if (c.executable) {
    std::filesystem::permissions(file, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
  const auto opened = open_file_externally_at(app, tree.root(), c.path);
  if (!c.runs) {
    ASSERT_TRUE(opened.has_value()) << opened.error().message;
    EXPECT_EQ(app.opened, std::vector{file});
    return;
  }
  // The first attempt passes no consent, so it must fail and leave the app untouched. The same
  // file is then opened with the consent flag set, which shows that the refusal depends on nothing
  // else.
  ASSERT_FALSE(opened.has_value());
  EXPECT_EQ(opened.error().status, 403);
  EXPECT_EQ(opened.error().message, kOpeningWouldRun);
  EXPECT_TRUE(app.opened.empty());
  // Once the user agreed, and revealing it never asks.
  ASSERT_TRUE(open_file_externally_at(app, tree.root(), c.path, true).has_value());
  ASSERT_TRUE(reveal_file_at(app, tree.root(), c.path).has_value());
  // A single entry comes from the agreed attempt; a second one would mean the refused attempt had
  // got through.
  EXPECT_EQ(app.opened, std::vector{file});
}

// One sign is enough: the execute bit, even on a Markdown document; an extension, in either case,
// as in "build.SH"; or the first bytes, for files with no extension. The program's bytes are split
// into two literals because E is a hex digit and would be taken into the \x7f escape.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenRunnable,
    ::testing::Values(RunnableCase{"text", "notes.txt", "plain\n", false, false},
                      RunnableCase{"image", "shot.png", "\x89PNG", false, false},
                      RunnableCase{"executable_bit", "tool", "data", true, true},
                      RunnableCase{"executable_document", "run.md", "# A\n", true, true},
                      RunnableCase{"launcher", "app.desktop", "[Desktop Entry]\n", false, true},
                      RunnableCase{"shell_script", "build.SH", "echo\n", false, true},
                      RunnableCase{"package", "tool.deb", "!<arch>\n", false, true},
                      RunnableCase{"script_by_content", "configure", "#!/bin/sh\n", false, true},
                      RunnableCase{"program_by_content", "prog",
                                   "\x7f"
                                   "ELF\x02",
                                   false, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorlin::documents
