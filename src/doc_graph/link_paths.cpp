/*
 * Turns a link's raw text into a path that can be compared with the listed ones. A target is cut
 * and decoded first, then joined to its source's directory, then normalised. All of it works on
 * text alone and never asks the file system.
 */
#include "doc_graph/link_paths.h"

#include <vector>

#include "util/percent.h"
#include "util/unicode_space.h"
#include "util/utf8.h"

namespace vorlin::doc_graph {

std::string_view cut_link_target(std::string_view raw) {
  std::string_view target = raw.substr(0, raw.find('#'));
  // "guide.md?x#top" is "guide.md?x" after the first cut and "guide.md" after this one.
  target = target.substr(0, target.find('?'));
  return util::trim_unicode_white_space(target);
}

std::string_view markdown_link_target(std::string_view raw, std::string& scratch) {
  std::string_view target = util::trim_unicode_white_space(raw);
  // Text behind the closing bracket, such as a title, is dropped; without a closing bracket the
  // target stays as it is.
  if (target.starts_with('<')) {
    const auto close = target.find('>');
    if (close != std::string_view::npos) target = target.substr(1, close - 1);
  }
  // Cut before decoding, so an escaped "#" stays in the name: "a%23b.md" becomes "a#b.md".
  target = cut_link_target(target);
  if (target.find('%') == std::string_view::npos) return target;
  auto decoded = util::percent_decode(target);
  if (!decoded || !util::is_valid_utf8(*decoded)) return target;
  scratch = std::move(*decoded);
  return scratch;
}

std::string_view source_directory(std::string_view source_path) {
  const auto slash = source_path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return source_path.substr(0, slash);
}

std::string combine_link_path(std::string_view source_dir, std::string_view target) {
  if (source_dir == ".") return std::string(target);
  std::string combined;
  combined.reserve(source_dir.size() + 1 + target.size());
  combined.append(source_dir).append("/").append(target);
  return combined;
}

std::string normalize_link_path(std::string_view path) {
  const bool absolute = path.starts_with('/');
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    start = end + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      // "docs/../../a.md" folds "docs" away and keeps the second "..", giving "../a.md";
      // "/../a.md" gives "/a.md".
      if (!segments.empty() && segments.back() != "..") {
        segments.pop_back();
      } else if (!absolute) {
        segments.push_back(segment);
      }
      continue;
    }
    segments.push_back(segment);
  }
  // "docs/.." leaves no segment and gives ".".
  if (segments.empty()) return absolute ? "/" : ".";
  std::string joined;
  joined.reserve(path.size() + 1);
  for (const auto segment : segments) {
    if (absolute || !joined.empty()) joined += '/';
    joined.append(segment);
  }
  return joined;
}

}  // namespace vorlin::doc_graph
