/*
 * Picks a content type from a path's text alone, without touching the file. The final name is cut
 * out first, so a dot in a folder name never counts, and its lower-cased extension is then
 * searched in the table. Returned views point at string literals, so they stay valid after the
 * path is gone.
 */
#include "project_assets/mime_types.h"

#include <array>
#include <string>
#include <utility>

namespace vorlin::project_assets {
namespace {

constexpr std::string_view kOctetStream = "application/octet-stream";

// Keys are lower case without the dot. The count must match the entries: a spare slot would hold
// an empty key, and a name such as "photo." would match it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kMimeTable{{
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"svg", "image/svg+xml"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"bmp", "image/bmp"},
    {"ico", "image/x-icon"},
    {"pdf", "application/pdf"},
    {"mp4", "video/mp4"},
    {"mov", "video/quicktime"},
    {"webm", "video/webm"},
    {"mp3", "audio/mpeg"},
    {"wav", "audio/wav"},
    {"txt", "text/plain; charset=utf-8"},
    {"log", "text/plain; charset=utf-8"},
    {"csv", "text/plain; charset=utf-8"},
    {"json", "application/json"},
}};

bool is_separator(char c) {
  return c == '/' || c == '\\';
}

// Trailing separators go first: "img/a.png/" gives "a.png", and "//" gives an empty name.
std::string_view final_name(std::string_view path) {
  while (!path.empty() && is_separator(path.back())) path.remove_suffix(1);
  std::size_t start = path.size();
  while (start > 0 && !is_separator(path[start - 1])) --start;
  return path.substr(start);
}

}  // namespace

std::string_view asset_mime_type(std::string_view path) {
  const std::string_view name = final_name(path);
  if (name == "." || name == "..") return kOctetStream;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return kOctetStream;

  std::string extension(name.substr(dot + 1));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& [known, mime] : kMimeTable) {
    if (known == extension) return mime;
  }
  return kOctetStream;
}

}  // namespace vorlin::project_assets
