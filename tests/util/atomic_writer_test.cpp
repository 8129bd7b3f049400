/*
 * Writes files through write_file_atomically and write_file_atomically_at in a temporary folder
 * and checks contents, permission bits, links and leftover temporary files, after failures as well
 * as successes. The first function creates missing folders and follows links to the file behind
 * them; the second works inside an open folder, replaces the name itself and creates no folder.
 * Some tests change settings of the whole process, such as the umask, the current folder or the
 * file-size limit. They restore these before checking the write's result, because a failed ASSERT
 * leaves the test at once.
 */
#include "util/atomic_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <iterator>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace vorlin::util {
namespace {

namespace fs = std::filesystem;

using testing_support::read_file;
using testing_support::write_bytes;

// Follows links, so for a link this is the mode of its target. The mask drops the file-type bits
// and keeps the permission, set-id and sticky bits.
unsigned mode_of(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

class AtomicWriter : public testing::Test {
 protected:
  // Every temporary file left anywhere below the test folder.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      // Only names of this form are found; temporary files named in another way would go
      // unnoticed.
      if (name.starts_with(".") && name.ends_with(".tmp")) found.push_back(name);
    }
    return found;
  }

  testing_support::TempDir dir_;
};

TEST_F(AtomicWriter, CreatesMissingFoldersAndTheFileWithTheUsualMode) {
  for (const mode_t mask : {022, 077, 002}) {
    const mode_t old_mask = ::umask(mask);
    // The mask appears in decimal, so 022 gives "mask-18"; each mask still gets a folder of its
    // own.
    const fs::path target = dir_ / ("mask-" + std::to_string(mask)) / "deeper" / "README.md";
    const auto written = write_file_atomically(target, "# Title\n");
    ::umask(old_mask);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(read_file(target), "# Title\n");
    // For a new file the umask decides: 022 gives 0644, 077 gives 0600 and 002 gives 0664.
    EXPECT_EQ(mode_of(target), 0666u & ~mask) << mask;
  }
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriter, ReplacesContentsAndKeepsThePermissions) {
  // The 0444 case shows that a read-only file is replaced too, since a rename needs write access
  // to the folder and not to the file.
  for (const unsigned mode : {0600u, 0644u, 0755u, 0640u, 0444u}) {
    const fs::path target = dir_ / ("file-" + std::to_string(mode) + ".md");
    write_bytes(target, "old contents that are longer than the new ones");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    ASSERT_TRUE(write_file_atomically(target, "new"));
    EXPECT_EQ(read_file(target), "new");
    EXPECT_EQ(mode_of(target), mode);
  }
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriter, EmptyContentsLeaveAnEmptyFile) {
  const fs::path target = dir_ / "notes.md";
  write_bytes(target, "something");
  ASSERT_TRUE(write_file_atomically(target, ""));
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(AtomicWriter, ASymlinkStaysALinkAndItsTargetIsReplaced) {
  fs::create_directories(dir_ / "real");
  fs::create_directories(dir_ / "links");
  write_bytes(dir_ / "real" / "doc.md", "old");
  ::chmod((dir_ / "real" / "doc.md").c_str(), 0600);
  // A relative link is resolved from the folder that holds it, here "links", and not from the
  // current folder.
  fs::create_symlink("../real/doc.md", dir_ / "links" / "doc.md");
  fs::create_symlink(dir_ / "links" / "doc.md", dir_ / "chain.md");  // a link to a link

  ASSERT_TRUE(write_file_atomically(dir_ / "links" / "doc.md", "via link"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "doc.md"));
  EXPECT_EQ(read_file(dir_ / "real" / "doc.md"), "via link");
  EXPECT_EQ(mode_of(dir_ / "real" / "doc.md"), 0600u);

  ASSERT_TRUE(write_file_atomically(dir_ / "chain.md", "via chain"));
  // Both links must survive, so the write has to go to the end of the chain; stopping at the first
  // step would turn links/doc.md into a plain file.
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.md"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "doc.md"));
  EXPECT_EQ(read_file(dir_ / "real" / "doc.md"), "via chain");
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriter, ADanglingLinkGetsItsFileCreated) {
  // The file has to appear beside the link, under the name the link gives.
  fs::create_symlink("missing.md", dir_ / "dangling.md");
  ASSERT_TRUE(write_file_atomically(dir_ / "dangling.md", "now there"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.md"));
  EXPECT_EQ(read_file(dir_ / "missing.md"), "now there");
}

TEST_F(AtomicWriter, APathWithoutFolderIsWrittenInTheCurrentFolder) {
  const fs::path before = fs::current_path();
  // A bare name has an empty parent path, which must be taken as the current folder.
  fs::current_path(dir_.path());
  const auto written = write_file_atomically("plain.md", "here");
  fs::current_path(before);
  ASSERT_TRUE(written);
  EXPECT_EQ(read_file(dir_ / "plain.md"), "here");
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriter, NamesThatLeaveLittleRoomForTheTemporarySuffix) {
  // Linux file systems commonly allow 255 bytes per name. The first name has 253, so a temporary
  // name that adds a suffix must shorten it. The second has 80 + 2 + 160 = 242 bytes with a
  // two-byte character in the middle. The third is not valid UTF-8 but is still a valid file name
  // on Linux.
  const std::string names[] = {
      std::string(250, 'n') + ".md",
      std::string(80, 'x') + "\xC3\xA9" + std::string(160, 'y'),  // a cut inside "é" must not break
      "\xFF\xFE-not-utf8.md", "with space and ünïcödé.md"};
  for (const std::string& name : names) {
    const fs::path target = dir_ / name;
    const auto written = write_file_atomically(target, name);
    ASSERT_TRUE(written) << written.error().message();
    EXPECT_EQ(read_file(target), name);
  }
  EXPECT_TRUE(leftovers().empty());
}

// Four threads replace the same file 20 times each. The result may be either text, but must be one
// of them in full: a mixture or a shortened file would equal neither.
TEST_F(AtomicWriter, ConcurrentWritersEachLeaveOneCompleteVersion) {
  const fs::path target = dir_ / "registry.json";
  const std::string a(100000, 'a'), b(100000, 'b');
  std::vector<std::jthread> writers;
  for (const std::string* text : {&a, &b, &a, &b}) {
    writers.emplace_back([&, text] {
      for (int i = 0; i < 20; ++i) EXPECT_TRUE(write_file_atomically(target, *text));
    });
  }
  // Destroying a jthread joins it, so all writes are finished before the file is read.
  writers.clear();
  const std::string final_text = read_file(target);
  EXPECT_TRUE(final_text == a || final_text == b);
  EXPECT_TRUE(leftovers().empty());
}

// Failures made without relying on permissions (the tests may run as root).
TEST_F(AtomicWriter, AFolderThatIsAFileFailsAndWritesNothing) {
  write_bytes(dir_ / "file.txt", "keep");
  EXPECT_FALSE(write_file_atomically(dir_ / "file.txt" / "sub" / "doc.md", "x"));
  EXPECT_FALSE(write_file_atomically(dir_ / "file.txt" / "doc.md", "x"));
  EXPECT_EQ(read_file(dir_ / "file.txt"), "keep");
  // Counts all entries of the folder, so a stray file of any name would be noticed; only file.txt
  // may be there.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

// A plain file cannot be renamed over a folder, so the write fails on its target, and the folder,
// its contents and the absence of temporary files are checked.
TEST_F(AtomicWriter, AFailedRenameLeavesTheTargetAndNoTemporaryFile) {
  const fs::path target = dir_ / "docs";
  fs::create_directories(target);
  write_bytes(target / "inside.md", "inside");
  const auto written = write_file_atomically(target, "not a folder");
  ASSERT_FALSE(written);
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_EQ(read_file(target / "inside.md"), "inside");
  EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriter, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
  const fs::path existing = dir_ / "existing.md";
  write_bytes(existing, "old");
  const fs::path fresh = dir_ / "fresh.md";

  // A file-size limit makes write() fail part-way (EFBIG) without touching permissions.
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default this signal ends the process when the limit is passed; ignoring it makes write()
  // return EFBIG instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  // Only the soft limit is lowered, so it can be raised again without special rights. At 16 bytes,
  // the 4096-byte text cannot fit.
  limited.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string big(4096, 'z');
  // Both writes run before any check, so the limit, which holds for the whole process, is lifted
  // again as soon as possible.
  const auto over_existing = write_file_atomically(existing, big);
  const auto over_fresh = write_file_atomically(fresh, big);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(over_existing);
  EXPECT_EQ(over_existing.error(), std::errc::file_too_large);
  EXPECT_FALSE(over_fresh);
  EXPECT_EQ(read_file(existing), "old");
  // A target that did not exist must not appear, not even with the first 16 bytes.
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_TRUE(leftovers().empty());
}

// Inside an open folder: the temporary file and the rename stay in that folder, a link of the
// name is replaced rather than written through, the permissions are kept.
TEST_F(AtomicWriter, InAnOpenFolderTheNameItselfIsReplaced) {
  fs::create_directories(dir_ / "proj");
  write_bytes(dir_ / "outside.md", "outside");
  write_bytes(dir_ / "proj" / "doc.md", "old");
  ::chmod((dir_ / "proj" / "doc.md").c_str(), 0640);
  fs::create_symlink(dir_ / "outside.md", dir_ / "proj" / "link.md");
  // The descriptor fixes the folder, and the names below are resolved from it, not from the
  // current folder.
  const int folder = ::open((dir_ / "proj").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  EXPECT_TRUE(write_file_atomically_at(folder, "doc.md", "new"));
  EXPECT_TRUE(write_file_atomically_at(folder, "link.md", "not through"));
  // Unlike the path version, this one fails when a folder in the name is missing.
  EXPECT_FALSE(write_file_atomically_at(folder, "gone/doc.md", "no folder is made"));
  ::close(folder);
  EXPECT_EQ(read_file(dir_ / "proj" / "doc.md"), "new");
  EXPECT_EQ(mode_of(dir_ / "proj" / "doc.md"), 0640u);
  EXPECT_EQ(read_file(dir_ / "outside.md"), "outside");
  // The link has become a plain file with the new text, while the file it pointed to keeps its
  // own.
  EXPECT_FALSE(fs::is_symlink(dir_ / "proj" / "link.md"));
  EXPECT_EQ(read_file(dir_ / "proj" / "link.md"), "not through");
  EXPECT_FALSE(fs::exists(dir_ / "proj" / "gone"));
  EXPECT_TRUE(leftovers().empty());
}

}  // namespace
}  // namespace vorlin::util
