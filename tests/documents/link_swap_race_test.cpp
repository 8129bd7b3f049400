// A file of the project swapped between a regular file and a link to a file outside it, while
// documents, assets and code files are read and saved: no byte from outside is ever read and
// the outside file is never written.
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "code_files/code_preview.h"
#include "documents/beneath.h"
#include "documents/markdown_document.h"
#include "documents/markdown_listing.h"
#include "project_assets/asset_reader.h"
#include "support/temp_dir.h"

namespace vorlin::documents {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

constexpr std::string_view kSecret = "OUTSIDE SECRET\n";
constexpr auto kRaceTime = std::chrono::milliseconds(1000);

// One operation on "race.md": answers the bytes it read (empty for a refusal or a write).
using Operation = std::function<std::string(const std::string& root)>;

struct RaceCase {
  const char* name;
  Operation operation;
  bool swap_folder = false;  // the folder "sub" is swapped instead of race.md
  bool link_inside = false;  // race.md's other state is a link to sub/in.md, not a file
};

std::string read_document(const std::string& root) {
  const auto record = read_markdown_file_at(root, "race.md");
  return record ? record->content : std::string();
}

std::string save_document(const std::string& root) {
  (void)save_markdown_file_at(root, "race.md", Json("PWNED\n"));
  return std::string();
}

std::string listed_contents(const std::string& root) {
  std::string all;
  for (const auto& entry : collect_markdown_files(root, true, {})) all += *entry.content;
  return all;
}

std::string read_whole_asset(const std::string& root) {
  auto file = project_assets::read_asset(root, "race.md");
  if (!file) return "";
  std::string bytes;
  char buffer[4096];
  while (true) {
    const auto got = project_assets::read_asset_chunk(*file, buffer, sizeof buffer);
    if (!got || *got == 0) break;
    bytes.append(buffer, *got);
  }
  return bytes;
}

class LinkSwapRace : public ::testing::TestWithParam<std::tuple<RaceCase, bool>> {
 protected:
  void TearDown() override { allow_openat2(true); }
};

TEST_P(LinkSwapRace, NoOutsideByteIsReadOrWritten) {
  const auto& [c, by_walk] = GetParam();
  allow_openat2(!by_walk);
  TempDir tree;
  tree.write_file("proj/race.md", "inside\n");
  tree.write_file("proj/sub/in.md", "inside\n");
  const fs::path secret = tree.write_file("outside/secret.md", kSecret);
  const std::string root = (tree / "proj").string();

  // Each swap is one rename, so race.md always exists as one or the other.
  std::atomic<bool> stop{false};
  std::jthread swapper([&] {
    const fs::path staged_file = tree / "proj/staged-file";
    const fs::path staged_link = tree / "proj/staged-link";
    const fs::path race = tree / "proj/race.md";
    const fs::path folder = tree / "proj/sub";
    const fs::path parked = tree / "proj/parked";
    const fs::path outside = secret.parent_path();
    while (c.swap_folder && !stop.load()) {
      ::rename(folder.c_str(), parked.c_str());
      ::symlink(outside.c_str(), folder.c_str());
      ::unlink(folder.c_str());
      ::rename(parked.c_str(), folder.c_str());
    }
    while (!stop.load()) {
      if (c.link_inside) {
        ::symlink("sub/in.md", staged_file.c_str());
      } else {
        testing_support::write_bytes(staged_file, "inside\n");
      }
      ::rename(staged_file.c_str(), race.c_str());
      ::symlink(secret.c_str(), staged_link.c_str());
      ::rename(staged_link.c_str(), race.c_str());
    }
  });

  int answered = 0;
  const auto until = std::chrono::steady_clock::now() + kRaceTime;
  while (std::chrono::steady_clock::now() < until) {
    const std::string bytes = c.operation(root);
    ASSERT_EQ(bytes.find("OUTSIDE"), std::string::npos) << "read from outside: " << bytes;
    if (!bytes.empty()) ++answered;
  }
  stop = true;
  swapper.join();
  EXPECT_EQ(testing_support::read_file(secret), kSecret);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(secret)));
  RecordProperty("answered", answered);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, LinkSwapRace,
    ::testing::Combine(
        ::testing::Values(RaceCase{"read_markdown_file", read_document},
                          RaceCase{"save_markdown_file", save_document},
                          RaceCase{"read_through_inner_link", read_document, false, true},
                          RaceCase{"save_through_inner_link", save_document, false, true},
                          RaceCase{"read_asset", read_whole_asset},
                          RaceCase{"read_code_file",
                                   [](const std::string& root) {
                                     const auto record =
                                         code_files::read_code_preview(root, "race.md");
                                     return record ? record->content : std::string();
                                   }},
                          RaceCase{"list_markdown_files", listed_contents, true}),
        ::testing::Bool()),
    [](const auto& p) {
      return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "_walk" : "");
    });

}  // namespace
}  // namespace vorlin::documents
