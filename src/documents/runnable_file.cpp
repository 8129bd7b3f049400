/*
 * Judges whether opening a file would start it, by three signs in turn: the execute bits, the
 * extension and the first bytes. One sign is enough, and the content is read only when the first
 * two say nothing.
 */
#include "documents/runnable_file.h"

#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlin::documents {
namespace {

// Entries are compared with a lowered extension, so they need lower case and the leading dot. An
// array size above the number of entries would add empty ones, which equal the extension of a file
// that has none.
constexpr std::array<std::string_view, 26> kRunnableExtensions = {
    ".desktop",    ".sh",  ".bash",     ".zsh",    ".csh", ".ksh", ".fish", ".command", ".run",
    ".bin",        ".out", ".appimage", ".x86_64", ".jar", ".deb", ".rpm",  ".snap",    ".flatpak",
    ".flatpakref", ".exe", ".msi",      ".bat",    ".cmd", ".com", ".ps1",  ".vbs"};

// Only the last extension counts: "a.txt.SH" gives ".sh", and ".bashrc" gives none.
std::string lower_extension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

bool starts_as_program(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::array<char, 4> head{};
  // A three-byte file fails the read of four but still has enough bytes for the "#!" test.
  if (!file.read(head.data(), head.size()) && file.gcount() < 2) return false;
  const std::string_view start(head.data(), static_cast<std::size_t>(file.gcount()));
  // The literal is split because "\x7fE" would take the E as another hex digit.
  return start.starts_with("#!") || start == std::string_view(
                                                 "\x7f"
                                                 "ELF",
                                                 4);
}

}  // namespace

bool desktop_would_run(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (error) return false;
  using std::filesystem::perms;
  if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
      perms::none) {
    return true;
  }
  const std::string extension = lower_extension(path);
  for (std::string_view runnable : kRunnableExtensions) {
    if (extension == runnable) return true;
  }
  return starts_as_program(path);
}

}  // namespace vorlin::documents
