/*
 * Checks what is reported for a path dropped on the application: its name and whether it is a
 * folder, or a status and message. Each row of a table is run against its own document tree, and a
 * last test fixes the JSON text.
 */
#include "documents/dropped_path.h"

#include <gtest/gtest.h>

#include "documents/document_tree.h"

namespace vorlin::documents {
namespace {

using namespace std::string_literals;

struct DropCase {
  const char* name;
  std::string path;  // "@" stands for the project folder
  int status;        // 0: inspected
  // The expected name when status is 0, otherwise the error message; is_directory counts only in
  // the first case.
  std::string name_or_message;
  bool is_directory = false;
};

class InspectDroppedPath : public ::testing::TestWithParam<DropCase> {
 protected:
  testing::DocumentTree tree;
};

TEST_P(InspectDroppedPath, Answers) {
  const auto& c = GetParam();
  std::string path = c.path;
  // "@/guide/" becomes the project root followed by "/guide/"; the trailing slash and an embedded
  // NUL survive.
  if (path.starts_with('@')) path = tree.root() + path.substr(1);
  const auto result = inspect_dropped_path_at(path);
  if (c.status == 0) {
    ASSERT_TRUE(result.has_value()) << result.error().message;
    EXPECT_EQ(result->path, path);
    EXPECT_EQ(result->name, c.name_or_message);
    EXPECT_EQ(result->is_directory, c.is_directory);
  } else {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().status, c.status);
    EXPECT_EQ(result.error().message, c.name_or_message);
  }
}

// The reported path stays as given, while the name is its last component: "guide" for "@/guide/",
// empty for "/". A link keeps its own name but is a directory if its target is one. The s suffix
// keeps the NUL, which would otherwise end the path at "@".
INSTANTIATE_TEST_SUITE_P(
    Table, InspectDroppedPath,
    ::testing::Values(
        DropCase{"folder", "@", 0, "proj", true},
        DropCase{"folder_trailing_slash", "@/guide/", 0, "guide", true},
        DropCase{"file", "@/a.md", 0, "a.md", false},
        DropCase{"link_to_folder_is_followed", "@/guide-link", 0, "guide-link", true},
        DropCase{"file_system_root", "/", 0, "", true},
        DropCase{"relative", "proj/guide", 400, "Dropped path must be absolute"},
        DropCase{"empty", "", 400, "Dropped path must be absolute"},
        DropCase{"missing", "@/missing", 400, "No such file or directory (os error 2)"},
        DropCase{"dangling_link", "@/dangling.md", 400, "No such file or directory (os error 2)"},
        DropCase{"nul", "@\0/x"s, 400, "Invalid argument (os error 22)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DroppedPathJson, KeepsKeyOrder) {
  // The dumped text is compared because parsed objects could be equal with their keys in another
  // order.
  EXPECT_EQ(to_json(DroppedPathInfo{"/home/u/proj", "proj", true}).dump(),
            R"({"path":"/home/u/proj","name":"proj","isDirectory":true})");
}

}  // namespace
}  // namespace vorlin::documents
