#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorlin::testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string text() const { return path_.string(); }
  std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

  // Writes the bytes to a path relative to the folder, creating parent folders.
  std::filesystem::path write(std::string_view relative, std::string_view bytes) const;
  std::filesystem::path write_file(std::string_view relative, std::string_view contents) const {
    return write(relative, contents);
  }
  // Creates the folder and its missing parents; answers its path.
  std::filesystem::path make_dir(std::string_view relative) const;
  std::string read(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

// The whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace vorlin::testing_support
