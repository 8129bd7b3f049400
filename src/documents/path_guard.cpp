#include "documents/path_guard.h"

#include <cstdint>
#include <system_error>

#include "documents/file_io.h"

namespace vorlin::documents {
namespace {

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Decodes the code point at i (advancing i); an invalid byte comes back as itself, which is
// never white space.
std::uint32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t length = 1;
  std::uint32_t value = b0;
  if (b0 >= 0xC0 && b0 < 0xE0) {
    length = 2;
    value = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 < 0xF0) {
    length = 3;
    value = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 < 0xF8) {
    length = 4;
    value = b0 & 0x07u;
  }
  if (length == 1 || i + length > s.size()) {
    ++i;
    return b0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0u) != 0x80u) {
      ++i;
      return b0;
    }
    value = (value << 6) | (b & 0x3Fu);
  }
  i += length;
  return value;
}

// The Unicode White_Space property.
bool is_white_space(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

shell::CommandError access_denied() {
  return shell::command_error(403, "Access denied");
}

bool is_inside(const std::string& canonical, const std::string& canonical_root) {
  if (canonical_root == "/") return true;
  if (!canonical.starts_with(canonical_root)) return false;
  return canonical.size() == canonical_root.size() || canonical[canonical_root.size()] == '/';
}

}  // namespace

// NUL is refused too: the system would cut the path there ("x.sh\0.md" would name x.sh).
bool is_plain_relative_path(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return false;
  if (!path.empty() && is_separator(path.front())) return false;
  if (path.size() >= 2 && is_ascii_letter(path[0]) && path[1] == ':') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !is_separator(path[end])) ++end;
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

bool is_blank_path(std::string_view path) {
  for (std::size_t i = 0; i < path.size();) {
    if (!is_white_space(next_code_point(path, i))) return false;
  }
  return true;
}

shell::CommandResult<std::filesystem::path> resolve_project_path(std::string_view root,
                                                                 std::string_view path) {
  if (is_blank_path(path))
    return std::unexpected(shell::command_error(400, "No file path provided"));
  if (!is_plain_relative_path(path)) return std::unexpected(access_denied());

  // "\" separates here as it does in the test above, so it must not reach the file system as
  // part of a name.
  std::string joined(root);
  if (joined.empty() || joined.back() != '/') joined.push_back('/');
  for (const char c : path) joined.push_back(c == '\\' ? '/' : c);

  std::error_code root_error;
  std::error_code path_error;
  const auto canonical_root = std::filesystem::canonical(std::filesystem::path(root), root_error);
  const auto canonical = std::filesystem::canonical(std::filesystem::path(joined), path_error);
  // A target that does not exist (or a vanished project folder) cannot be judged here; the
  // callers report it as missing.
  if (!root_error && !path_error && !is_inside(canonical.native(), canonical_root.native())) {
    return std::unexpected(access_denied());
  }
  return std::filesystem::path(std::move(joined));
}

std::string final_component_text(std::string_view path) {
  // Trailing separators and "." components do not name anything.
  std::string_view rest = path;
  for (;;) {
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    const std::size_t slash = rest.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? rest : rest.substr(slash + 1);
    if (last == ".") {
      rest.remove_suffix(1);
      continue;
    }
    if (last == ".." || last.empty()) return "";
    return name_text(last);
  }
}

}  // namespace vorlin::documents
