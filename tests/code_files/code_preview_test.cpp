/*
 * Checks read_code_preview, which returns a project file as text or refuses with a status and a
 * message. Each table case builds its own temporary tree, asks for one path and compares either
 * the content or the exact error. The tests after the table cover the other fields of the record
 * and a file that turns out longer than its measured size.
 */
#include "code_files/code_preview.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorlin::code_files {
namespace {

using testing_support::TempDir;

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct PreviewCase {
  const char* name;
  std::function<void(const TempDir&)> setup;
  std::string path;
  int status;           // 0 = served
  std::string message;  // the error, or the served content
};

// Lets a failure show the case's name; without it googletest would print the raw bytes of the
// struct.
void PrintTo(const PreviewCase& c, std::ostream* out) {
  *out << c.name;
}

// The position counts from 0 and must be below the size: 7999 is the 8000th byte.
std::string bytes_with_zero_at(std::size_t size, std::size_t zero) {
  std::string bytes(size, 'a');
  bytes[zero] = '\0';
  return bytes;
}

class ReadCodePreview : public testing::TestWithParam<PreviewCase> {};

TEST_P(ReadCodePreview, ServesOrRefuses) {
  const auto& c = GetParam();
  TempDir temp;
  c.setup(temp);
  const auto result = read_code_preview(temp.path().string(), c.path);
  if (c.status == 0) {
    ASSERT_TRUE(result.has_value()) << result.error().message;
    EXPECT_EQ(result->content, c.message);
    // The path comes back exactly as it was asked for.
    EXPECT_EQ(result->path, c.path);
    return;
  }
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().status, c.status);
  EXPECT_EQ(result.error().message, c.message);
}

// Lives at namespace scope so that the setup lambdas can use it without a capture. A file of this
// size is still served, and one more byte gives 413.
const std::string kAtLimit(kMaxPreviewBytes, 'x');

// The first 8000 bytes are searched for a zero: one at index 7999 refuses the file, one at 8000 is
// served as it is. Invalid UTF-8 turns into U+FFFD. In "\xe0\xe8" neither byte can continue the
// other, so there are two replacements, while "\xe2\x82" is the start of one three-byte character
// and gives a single one. A ".." is refused even where it would lead to an existing file. Strings
// with an embedded zero need an explicit length, or they would end at it.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadCodePreview,
    testing::Values(
        PreviewCase{"text_file",
                    [](const TempDir& tree) { tree.write_file("src/a.py", "print(1)\n"); },
                    "src/a.py", 0, "print(1)\n"},
        PreviewCase{"exactly_the_limit",
                    [](const TempDir& tree) { tree.write_file("big.txt", kAtLimit); }, "big.txt", 0,
                    kAtLimit},
        PreviewCase{"one_byte_over",
                    [](const TempDir& tree) { tree.write_file("big.txt", kAtLimit + "x"); },
                    "big.txt", 413, "File is too large to preview"},
        PreviewCase{
            "zero_in_probe",
            [](const TempDir& tree) { tree.write_file("bin", bytes_with_zero_at(9000, 7999)); },
            "bin", 415, "Binary files cannot be previewed"},
        PreviewCase{
            "zero_after_probe",
            [](const TempDir& tree) { tree.write_file("late", bytes_with_zero_at(9000, 8000)); },
            "late", 0, bytes_with_zero_at(9000, 8000)},
        PreviewCase{"zero_in_short_file",
                    [](const TempDir& tree) { tree.write_file("s", std::string("a\0", 2)); }, "s",
                    415, "Binary files cannot be previewed"},
        PreviewCase{"empty_file", [](const TempDir& tree) { tree.write_file("e.txt", ""); },
                    "e.txt", 0, ""},
        PreviewCase{"single_byte_encoding",
                    [](const TempDir& tree) { tree.write_file("l1.txt", "caf\xe9 \xe0\xe8!"); },
                    "l1.txt", 0, "caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd!"},
        PreviewCase{"truncated_sequence_is_one_replacement",
                    [](const TempDir& tree) { tree.write_file("t.txt", "a\xe2\x82z"); }, "t.txt", 0,
                    "a\xef\xbf\xbdz"},
        PreviewCase{"directory", [](const TempDir& tree) { tree.make_dir("src"); }, "src", 400,
                    "Requested path is not a file"},
        PreviewCase{"fifo_is_never_read", [](const TempDir& tree) { tree.fifo("pipe"); }, "pipe",
                    400, "Requested path is not a file"},
        PreviewCase{"missing", [](const TempDir&) {}, "nope.txt", 404, "File not found"},
        PreviewCase{"dangling_link",
                    [](const TempDir& tree) { tree.symlink(tree / "gone", "dangling.txt"); },
                    "dangling.txt", 404, "File not found"},
        PreviewCase{"parent_segment", [](const TempDir& tree) { tree.write_file("a.txt", "x"); },
                    "src/../a.txt", 403, "Access denied"},
        PreviewCase{"root_path", [](const TempDir&) {}, "/etc/hostname", 403, "Access denied"},
        PreviewCase{"blank_path", [](const TempDir&) {}, " \t", 400, "No file path provided"},
        PreviewCase{"nul_in_path", [](const TempDir& tree) { tree.write_file("a.txt", "x"); },
                    std::string("a.txt\0.png", 10), 403, "Access denied"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ReadCodePreviewRecord, CarriesNameSizeAndTime) {
  TempDir tree;
  tree.write_file("src/l1.txt", "caf\xe9");
  const auto record = read_code_preview(tree.path().string(), "./src/l1.txt");
  ASSERT_TRUE(record.has_value()) << record.error().message;
  // The leading "./" stays in the path, while the name is just the last piece.
  EXPECT_EQ(record->path, "./src/l1.txt");
  EXPECT_EQ(record->name, "l1.txt");
  EXPECT_EQ(record->size, 4u);  // on disk, not the decoded text
  // 24 characters is the length of a UTC time with milliseconds, such as 2024-01-01T00:00:00.000Z.
  EXPECT_EQ(record->last_modified.size(), 24u);
  EXPECT_TRUE(record->last_modified.ends_with("Z"));
}

// Files whose measured size is not their length (procfs reports 0) stand in for a file that
// grows after it was measured: the read stops one byte past the limit and refuses.
TEST(ReadCodePreviewRecord, FileLongerThanMeasuredIsRefused) {
  std::error_code error;
  // The error_code overload keeps a system without this file from throwing, so the test can be
  // skipped instead.
  const auto real = std::filesystem::file_size("/proc/kallsyms", error);
  if (error || real != 0) GTEST_SKIP() << "no procfs kallsyms";
  const auto record = read_code_preview("/proc", "kallsyms");
  if (record) {
    // Being served means that at most kMaxPreviewBytes were read. The text may still be three
    // times as long, since one invalid byte becomes a replacement of three bytes.
    ASSERT_LE(record->content.size(), kMaxPreviewBytes * 3);
    GTEST_SKIP() << "kallsyms is small here";
  }
  EXPECT_EQ(record.error().status, 413);
  EXPECT_EQ(record.error().message, "File is too large to preview");
}

}  // namespace
}  // namespace vorlin::code_files
