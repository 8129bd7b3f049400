/*
 * Gives each test a private folder and ways to fill it with folders, files, links and FIFOs. The
 * makers join their relative path to the folder and create missing parents first; file contents go
 * through write_bytes.
 */
#include "support/temp_dir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace vorlin::testing_support {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorlin-test-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and pattern
  // then holds the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code does not throw on a failed removal, which in a destructor
  // would end the whole test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::make_dir(std::string_view relative) const {
  // An absolute argument would replace path_ in this join and land outside the folder.
  const std::filesystem::path folder = path_ / relative;
  std::filesystem::create_directories(folder);
  return folder;
}

std::filesystem::path TempDir::write_file(std::string_view relative,
                                          std::string_view contents) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  write_bytes(file, contents);
  return file;
}

std::filesystem::path TempDir::symlink(const std::filesystem::path& target,
                                       std::string_view relative) const {
  const std::filesystem::path link = path_ / relative;
  std::filesystem::create_directories(link.parent_path());
  // The target is stored as given: it need not exist, and a relative one is resolved from the
  // link's folder, not from the working directory.
  std::filesystem::create_symlink(target, link);
  return link;
}

std::filesystem::path TempDir::fifo(std::string_view relative) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  if (::mkfifo(file.c_str(), 0644) != 0)
    throw std::runtime_error("mkfifo failed: " + file.string());
  return file;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that did not open yields no characters, which is how a missing file becomes an empty
  // string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so this check also catches a missing
  // folder.
  if (!out) throw std::runtime_error("could not write " + path.string());
}

}  // namespace vorlin::testing_support
