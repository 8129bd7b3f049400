/*
 * Tests putting a document back at a path from which it was deleted. One test checks the
 * successful write and the record it returns; the table and the last test check refusals. Every
 * table row is followed by the same look at the disk, because a refusal must leave existing files,
 * linked folders and excluded folders as they were. All calls go through one helper, which fixes
 * the project root and the excluded folder.
 */
#include "documents/recreate_document.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorlin::documents {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// The project "proj" beside a folder "outside" that links inside it point to.
class RecreateDocument : public testing::Test {
 protected:
  RecreateDocument() {
    dir.make_dir("proj/guide");
    dir.make_dir("proj/old");
    dir.make_dir("proj/node_modules");
    dir.make_dir("outside");
    dir.write_file("proj/kept.md", "on disk\n");
    dir.symlink(dir / "outside", "proj/linked");
    // The target is never created, so a check that follows links would report this path as free,
    // and a plain write through it would create a file outside the project.
    dir.symlink(dir / "outside/target.md", "proj/dangling.md");
  }

  // "old" is excluded in every call, so a row needs just a path to reach that refusal.
  shell::CommandResult<FileRecord> recreate(std::string_view path, Json content = "edits\n") {
    return recreate_markdown_file_at((dir / "proj").string(), path, content, {"old"});
  }

  TempDir dir;
};

TEST_F(RecreateDocument, PutsTheEditsBackAtTheDeletedPath) {
  const auto record = recreate("guide/gone.md");
  ASSERT_TRUE(record) << record.error().message;
  EXPECT_EQ(testing_support::read_file(dir / "proj/guide/gone.md"), "edits\n");
  EXPECT_EQ(record->path, "guide/gone.md");
  EXPECT_EQ(record->content, "edits\n");
  // "edits\n" is 6 bytes.
  EXPECT_EQ(record->size, 6u);
  // Nothing else is left in the folder: no temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "proj/guide"), fs::directory_iterator()), 1);
}

struct RefusedCase {
  const char* name;
  const char* path;
  int status;
  const char* message;
};

// Lets gtest name the failing row instead of dumping the struct's bytes.
void PrintTo(const RefusedCase& row, std::ostream* out) {
  *out << row.name;
}

// The base fixture already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in Test a second time.
class RecreateRefused : public RecreateDocument, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RecreateRefused, WritesNothing) {
  const auto& c = GetParam();
  const auto record = recreate(c.path);
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().status, c.status);
  EXPECT_EQ(record.error().message, c.message);
  EXPECT_EQ(testing_support::read_file(dir / "proj/kept.md"), "on disk\n");
  // Both links lead to this folder, so it would no longer be empty if a write had followed one of
  // them.
  EXPECT_TRUE(fs::is_empty(dir / "outside"));
  // A missing parent folder must be reported, not created on the way.
  EXPECT_FALSE(fs::exists(dir / "proj/missing"));
  EXPECT_TRUE(fs::is_empty(dir / "proj/old"));
  EXPECT_TRUE(fs::is_empty(dir / "proj/node_modules"));
}

// The dangling link gives 403 and not 409: what stands at the path is a link out of the project,
// not a document that came back.
INSTANTIATE_TEST_SUITE_P(
    Table, RecreateRefused,
    testing::Values(RefusedCase{"exists_again", "kept.md", 409, "File already exists"},
                    RefusedCase{"through_a_linked_folder", "linked/x.md", 403, "Access denied"},
                    RefusedCase{"through_a_dangling_link", "dangling.md", 403, "Access denied"},
                    RefusedCase{"climbing_out", "../outside/x.md", 403, "Access denied"},
                    RefusedCase{"excluded_folder", "old/x.md", 400,
                                "Documents cannot be re-created in an excluded folder"},
                    RefusedCase{"skipped_folder", "node_modules/x.md", 400,
                                "Documents cannot be re-created in an excluded folder"},
                    RefusedCase{"folder_gone", "missing/x.md", 404,
                                "The document's folder no longer exists"},
                    RefusedCase{"not_markdown", "guide/x.txt", 400, "Only .md files are allowed"},
                    RefusedCase{"blank", "  ", 400, "No file path provided"}),
    [](const testing::TestParamInfo<RefusedCase>& row) { return std::string(row.param.name); });

TEST_F(RecreateDocument, ContentMustBeText) {
  // The number converts to a JSON value that is not a string. The path is valid, so the content
  // alone causes the refusal.
  const auto record = recreate("guide/gone.md", 42);
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().message, "Request body must include string content");
  EXPECT_FALSE(fs::exists(dir / "proj/guide/gone.md"));
}

}  // namespace
}  // namespace vorlin::documents
