/*
 * Drives reading and saving of single documents through tables of requests, then checks effects on
 * disk that a table row cannot show. A fixture object is built for each row, so a save in one row
 * cannot influence another. Rows that expect success compare the returned record, while the others
 * compare the error's status and message. After each save row, the files that must stay untouched
 * are examined too, because a correct answer alone would not prove that nothing was written. The
 * last tests cover links, timestamps, key order and a leading byte order mark.
 */
#include "documents/markdown_document.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "documents/document_tree.h"
#include "util/utf8.h"

namespace vorlin::documents {
namespace {

using namespace std::string_literals;

struct ReadCase {
  const char* name;
  std::string path;
  int status;                  // 0: read
  std::string text;            // the content, or the message
  // Stays empty in refused rows, where there is no record to compare it with.
  std::string file_name = "";  // the record's name when read
};

class ReadMarkdownFile : public ::testing::TestWithParam<ReadCase> {
 protected:
  testing::DocumentTree tree;
};

TEST_P(ReadMarkdownFile, Answers) {
  const auto& c = GetParam();
  const auto result = read_markdown_file_at(tree.root(), c.path);
  if (c.status == 0) {
    // Stops the test here on failure, since the lines below dereference the result, which is
    // undefined when it holds an error.
    ASSERT_TRUE(result.has_value()) << result.error().message;
    // The echo is the request as sent; only bytes that are not UTF-8 (never sent by the page)
    // are replaced.
    EXPECT_EQ(result->path, util::lossy_utf8(c.path));
    EXPECT_EQ(result->content, c.text);
    EXPECT_EQ(result->name, c.file_name);
    // The size counts bytes, not characters: "# A\n" is 4.
    EXPECT_EQ(result->size, c.text.size());
    // JSON output throws on bytes that are not UTF-8. The row whose path holds the byte 0xFF
    // therefore passes only if both path and name had it replaced.
    EXPECT_NO_THROW((void)to_json(*result).dump());
  } else {
    // The streamed content is evaluated only when the assertion fails, which is when a record is
    // present, so the dereference is valid.
    ASSERT_FALSE(result.has_value()) << result->content;
    EXPECT_EQ(result.error().status, c.status);
    EXPECT_EQ(result.error().message, c.text);
  }
}

// Paths holding a NUL need the s suffix: as a plain literal, "x.sh\0.md" would be cut to "x.sh" on
// conversion to a string. Some rows fix which refusal wins. "a.md/" and "a.md " get 400 for their
// ending, not 404. "link-out/secret.md" gets 403 because its target exists outside, while
// "link-out/missing.md" gets 404. The row names become part of the test names, so they must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadMarkdownFile,
    ::testing::Values(
        ReadCase{"plain", "a.md", 0, "# A\n", "a.md"},
        ReadCase{"leading_blank_names_the_file", " a.md", 0, "blank first\n", " a.md"},
        ReadCase{"leading_dot_echoed", "./guide/a.md", 0, "# Guide A\n", "a.md"},
        ReadCase{"backslash_echoed", "guide\\a.md", 0, "# Guide A\n", "a.md"},
        ReadCase{"link_inside", "link-in.md", 0, "# Intro\n", "link-in.md"},
        ReadCase{"name_not_utf8", "bad\xFF.md", 0, "fine text\n", "bad\uFFFD.md"},
        ReadCase{"blank", " \t", 400, "No file path provided"},
        ReadCase{"parent", "../outside/secret.md", 403, "Access denied"},
        ReadCase{"nul", "x.sh\0.md"s, 403, "Access denied"},
        ReadCase{"dir_link_inside", "guide-link/a.md", 0, "# Guide A\n", "a.md"},
        ReadCase{"link_out", "link-outfile.md", 403, "Access denied"},
        ReadCase{"dir_link_out", "link-out/secret.md", 403, "Access denied"},
        ReadCase{"upper_case_ext", "README.MD", 400, "Only .md files are allowed"},
        ReadCase{"trailing_slash", "a.md/", 400, "Only .md files are allowed"},
        ReadCase{"trailing_blank", "a.md ", 400, "Only .md files are allowed"},
        ReadCase{"not_markdown", "x.sh", 400, "Only .md files are allowed"},
        ReadCase{"missing", "missing.md", 404, "File not found"},
        ReadCase{"folder_named_md", "dir.md", 404, "File not found"},
        ReadCase{"fifo", "fifo.md", 404, "File not found"},
        ReadCase{"dangling_link", "dangling.md", 404, "File not found"},
        ReadCase{"through_link_out_missing", "link-out/missing.md", 404, "File not found"},
        ReadCase{"latin1", "latin1.md", 500, "stream did not contain valid UTF-8"}),
    [](const auto& p) { return std::string(p.param.name); });

struct SaveCase {
  const char* name;
  std::string path;
  // An empty optional stands for a request without content, which differs from content of the
  // wrong type, such as Json(5). Both are refused with the same message.
  std::optional<Json> content;
  int status;           // 0: saved
  std::string message;  // when refused
};

class SaveMarkdownFile : public ::testing::TestWithParam<SaveCase> {
 protected:
  testing::DocumentTree tree;
};

TEST_P(SaveMarkdownFile, AnswersAndLeavesRefusedFilesAlone) {
  const auto& c = GetParam();
  // Taken before the call for the sake of the NUL row: a path cut at its NUL would name this file,
  // and the save would overwrite it.
  const std::string sh_before = tree.read("x.sh");
  const auto result = save_markdown_file_at(tree.root(), c.path, c.content);
  if (c.status == 0) {
    ASSERT_TRUE(result.has_value()) << result.error().message;
    EXPECT_EQ(result->path, c.path);
    EXPECT_EQ(result->content, c.content->get<std::string>());
    EXPECT_EQ(result->size, result->content.size());
  } else {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().status, c.status);
    EXPECT_EQ(result.error().message, c.message);
  }
  // These checks run after accepted saves as well as refused ones, so no row may touch the script,
  // the file outside or the pipe.
  EXPECT_EQ(tree.read("x.sh"), sh_before);
  EXPECT_EQ(tree.read("../outside/secret.md"), "# Secret\n");
  EXPECT_FALSE(std::filesystem::exists(tree.root() + "/missing.md"));
  // A backslash must act as a separator. Taken as an ordinary character, it would leave a file
  // with this literal name in the root.
  EXPECT_FALSE(std::filesystem::exists(tree.root() + "/guide\\a.md"));
  // lstat looks at the entry without opening it or following links. Finding a pipe here shows that
  // the save did not put a regular file in its place.
  struct stat info {};
  ASSERT_EQ(::lstat((tree.root() + "/fifo.md").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// The first rows fix the order of checks: a blank path is reported before bad content, and bad
// content before the guard, so "../a.md" with a number gives 400 and not 403. An empty string is
// valid content and empties the file. The Latin-1 document can be saved although reading it fails,
// so a save must not depend on the old text being UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveMarkdownFile,
    ::testing::Values(
        SaveCase{"blank_path_first", "  ", Json(5), 400, "No file path provided"},
        SaveCase{"number", "a.md", Json(5), 400, "Request body must include string content"},
        SaveCase{"object", "a.md", Json::object(), 400, "Request body must include string content"},
        SaveCase{"absent", "a.md", std::nullopt, 400, "Request body must include string content"},
        SaveCase{"content_checked_before_guard", "../a.md", Json(1), 400,
                 "Request body must include string content"},
        SaveCase{"parent", "../outside/secret.md", Json("x"), 403, "Access denied"},
        SaveCase{"nul_does_not_overwrite_x_sh", "x.sh\0.md"s, Json("pwned"), 403, "Access denied"},
        SaveCase{"link_out", "link-outfile.md", Json("x"), 403, "Access denied"},
        SaveCase{"dir_link_out", "link-out/secret.md", Json("x"), 403, "Access denied"},
        SaveCase{"not_markdown", "x.sh", Json("x"), 400, "Only .md files are allowed"},
        SaveCase{"missing_is_not_created", "missing.md", Json("x"), 404, "File not found"},
        SaveCase{"folder_named_md", "dir.md", Json("x"), 404, "File not found"},
        SaveCase{"fifo", "fifo.md", Json("x"), 404, "File not found"},
        SaveCase{"plain", "a.md", Json("new text\n"), 0, ""},
        SaveCase{"empty_string_empties", "a.md", Json(""), 0, ""},
        SaveCase{"backslash_path", "guide\\a.md", Json("via backslash"), 0, ""},
        SaveCase{"latin1_file_gets_text", "latin1.md", Json("caf\u00E9"), 0, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SaveMarkdownFileDisk, WritesTheBytesWhereTheGuardResolved) {
  testing::DocumentTree tree;
  ASSERT_TRUE(save_markdown_file_at(tree.root(), "guide\\a.md", Json("one")).has_value());
  EXPECT_EQ(tree.read("guide/a.md"), "one");
  // Saving through a link must change the file it points to. Renaming a new file over the link
  // would leave guide/intro.md as it was and turn the link into a regular file, which the two
  // checks below would catch.
  ASSERT_TRUE(save_markdown_file_at(tree.root(), "link-in.md", Json("two")).has_value());
  EXPECT_EQ(tree.read("guide/intro.md"), "two");
  EXPECT_TRUE(std::filesystem::is_symlink(tree.root() + "/link-in.md"));
  const auto saved = save_markdown_file_at(tree.root(), "a.md", Json(""));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(tree.read("a.md"), "");
  EXPECT_EQ(saved->size, 0u);
}

TEST(SaveMarkdownFileDisk, ThroughAFolderLinkInsideWritesItsTarget) {
  testing::DocumentTree tree;
  // Here the link is a folder in the middle of the path. The record's name comes from the last
  // component, and the write lands in the folder behind the link.
  const auto saved = save_markdown_file_at(tree.root(), "guide-link/a.md", Json("three"));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->name, "a.md");
  EXPECT_EQ(saved->size, 5u);
  EXPECT_EQ(tree.read("guide/a.md"), "three");
  EXPECT_TRUE(std::filesystem::is_symlink(tree.root() + "/guide-link"));
}

TEST(FileRecordJson, KeepsKeyOrderAndMilliseconds) {
  testing::DocumentTree tree;
  const std::string file = tree.root() + "/a.md";
  // The two entries are access time and modification time. Second 1700000000 of the Unix epoch is
  // 2023-11-14 22:13:20 UTC, and three decimals are expected even when they are all zero.
  const timespec whole_second[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), whole_second, 0), 0);
  const auto record = read_markdown_file_at(tree.root(), "a.md");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->last_modified, "2023-11-14T22:13:20.000Z");
  // Comparing the dumped text, not parsed values, makes the order of the keys part of the test.
  EXPECT_EQ(to_json(*record).dump(), R"({"path":"a.md","name":"a.md","content":"# A\n","size":4,)"
                                     R"("lastModified":"2023-11-14T22:13:20.000Z"})");

  // Nanoseconds are cut to milliseconds, not rounded: 987654321 must give .987, where rounding
  // would give .988.
  const timespec fraction[2] = {{1700000000, 987654321}, {1700000000, 987654321}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), fraction, 0), 0);
  EXPECT_EQ(read_markdown_file_at(tree.root(), "a.md")->last_modified, "2023-11-14T22:13:20.987Z");
}

TEST(ReadDocumentText, KeepsByteOrderMark) {
  testing::DocumentTree tree;
  // The first three bytes are the UTF-8 byte order mark. They must come back with the text, so
  // that saving what was read does not drop them.
  tree.write("bom.md", "\xEF\xBB\xBFtext");
  const auto text = read_document_text(tree.root() + "/bom.md");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "\xEF\xBB\xBFtext");
}

}  // namespace
}  // namespace vorlin::documents
