/*
 * Checks how leftovers of interrupted atomic saves are recognised and removed. The table covers
 * reading the owner's process id out of a file name; the fixture then fills a folder with files
 * that differ in owner, age, name and type. Both entry points, a save into the folder and a direct
 * call with an open folder, must remove the old files of dead processes and leave the rest.
 */
#include "util/stale_temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "util/atomic_writer.h"

namespace vorlin::util {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// An empty owner means the name is not one the writer makes, so the file must not be taken for a
// temporary.
struct OwnerCase {
  const char* name;
  std::string file_name;
  std::optional<pid_t> owner;
};

class TemporaryFileOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(TemporaryFileOwner, IsThePidOfTheWritersNames) {
  EXPECT_EQ(temporary_file_owner(GetParam().file_name), GetParam().owner);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TemporaryFileOwner,
    ::testing::Values(OwnerCase{"document", ".doc.md.4242.1718000000123456789.tmp", 4242},
                      OwnerCase{"name_with_dots", ".a.b.c.md.7.0.tmp", 7},
                      OwnerCase{"no_name", "..99.5.tmp", 99},
                      OwnerCase{"not_hidden", "doc.md.4242.1.tmp", std::nullopt},
                      OwnerCase{"no_nanos", ".doc.md.4242.tmp", std::nullopt},
                      OwnerCase{"letters_in_pid", ".doc.md.42a.1.tmp", std::nullopt},
                      OwnerCase{"pid_zero", ".doc.md.0.1.tmp", std::nullopt},
                      OwnerCase{"pid_too_large", ".doc.md.99999999999.1.tmp", std::nullopt},
                      OwnerCase{"other_suffix", ".doc.md.4242.1.swp", std::nullopt},
                      OwnerCase{"document_itself", "doc.md", std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// A process id that ran and no longer runs.
pid_t finished_process() {
  // The child leaves through _exit, so it runs none of the parent's exit handlers. The wait reaps
  // it; an unreaped child would keep its pid and still look like an existing process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Moves both access and modification time into the past, without following a symbolic link.
void age(const fs::path& path, std::chrono::seconds by) {
  const timespec times[2] = {{::time(nullptr) - by.count(), 0}, {::time(nullptr) - by.count(), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

class StaleTemporaries : public ::testing::Test {
 protected:
  // Temporary files of a killed save, of a save running now (this process and another one,
  // pid 1 always runs), one just written by a process that is gone, and look-alikes.
  void SetUp() override {
    const pid_t dead = finished_process();
    const std::string d = std::to_string(dead);
    stale = {".doc.md." + d + ".1.tmp", "..other.md." + d + ".22.tmp"};
    // In order: owned by this process, owned by pid 1, no leading dot, wrong suffix. They are aged
    // like the stale files, so it is not their age that saves them.
    kept = {".doc.md." + std::to_string(::getpid()) + ".3.tmp", ".doc.md.1.4.tmp",
            "doc.md." + d + ".5.tmp", ".doc.md." + d + ".6.swp"};
    for (const auto& name : stale) age(tree.write_file(name, "killed"), std::chrono::hours(1));
    for (const auto& name : kept) age(tree.write_file(name, "alive"), std::chrono::hours(1));
    // The owner is dead and the name matches, so its recent time alone must keep this file.
    fresh = ".doc.md." + d + ".7.tmp";
    tree.write_file(fresh, "just now");
    // A folder with a matching name, a dead owner and an old time must survive as well.
    folder_named_so = ".dir.md." + d + ".8.tmp";
    age(tree.make_dir(folder_named_so), std::chrono::hours(1));
    tree.write_file("doc.md", "old");
  }

  void expect_only_stale_removed() const {
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(tree / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(tree / name)) << name;
    EXPECT_TRUE(fs::exists(tree / fresh));
    EXPECT_TRUE(fs::is_directory(tree / folder_named_so));
  }

  TempDir tree;
  std::vector<std::string> stale, kept;
  std::string fresh, folder_named_so;
};

TEST_F(StaleTemporaries, TheNextSaveInTheFolderRemovesThoseOfProcessesThatAreGone) {
  // No cleanup is called here: the save itself has to trigger it.
  ASSERT_TRUE(write_file_atomically(tree / "doc.md", "new"));
  EXPECT_EQ(testing_support::read_file(tree / "doc.md"), "new");
  expect_only_stale_removed();
}

TEST_F(StaleTemporaries, AreRemovedFromAnOpenFolder) {
  const int fd = ::open(tree.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The function works on a borrowed descriptor, which the test closes itself.
  remove_stale_temporary_files(fd);
  ::close(fd);
  expect_only_stale_removed();
}

}  // namespace
}  // namespace vorlin::util
