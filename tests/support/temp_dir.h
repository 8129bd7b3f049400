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
  std::filesystem::path operator/(std::string_view relative) const { return path_ / relative; }

  // Creates the folder and its missing parents; answers its path.
  std::filesystem::path make_dir(std::string_view relative) const;
  // Writes the file (creating its folder); answers its path.
  std::filesystem::path write_file(std::string_view relative, std::string_view contents) const;
  // Makes a symbolic link to the target (creating its folder); answers the link's path.
  std::filesystem::path symlink(const std::filesystem::path& target,
                                std::string_view relative) const;
  // Makes a FIFO (creating its folder); answers its path.
  std::filesystem::path fifo(std::string_view relative) const;

 private:
  std::filesystem::path path_;
};

// The whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Replaces the file's bytes; its folder must exist. Throws when it cannot be written.
void write_bytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vorlin::testing_support
