/*
 * Gives a test its own uniquely named folder under the system's temporary directory, and helpers
 * that fill it by relative path. The helpers create missing parent folders first, and failed setup
 * throws, so a test stops early instead of running on a half-built tree.
 */
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorlin::testing_support {

// A scratch folder removed with everything in it when the test ends.
class TempTree {
 public:
  TempTree() {
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs a writable string that ends in
    // them.
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlin-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
  }
  ~TempTree() {
    // The error_code overload does not report failures by throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy would share the folder, and whichever object died first would delete it under the
  // other.
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::string root_text() const { return root_.string(); }
  // An absolute argument would replace the root, as path's operator/ does, so pass relative paths
  // only.
  std::filesystem::path at(std::string_view relative) const { return root_ / relative; }

  // Writes the bytes, creating the parent folders.
  void write(std::string_view relative, std::string_view bytes) const {
    const auto path = at(relative);
    if (!std::filesystem::is_directory(path.parent_path())) {
      std::filesystem::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("write failed: " + path.string());
  }

  void mkdir(std::string_view relative) const { std::filesystem::create_directories(at(relative)); }

  // The target is stored as given. A relative one is resolved from the link's own folder, not from
  // the root.
  void symlink(const std::filesystem::path& target, std::string_view relative) const {
    std::filesystem::create_directories(at(relative).parent_path());
    std::filesystem::create_symlink(target, at(relative));
  }

  void fifo(std::string_view relative) const {
    std::filesystem::create_directories(at(relative).parent_path());
    if (::mkfifo(at(relative).c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  }

 private:
  std::filesystem::path root_;
};

}  // namespace vorlin::testing_support
