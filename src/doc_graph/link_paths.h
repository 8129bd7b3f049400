#pragma once

#include <string>
#include <string_view>

namespace vorlin::doc_graph {

// A raw target without its "#fragment" and "?query", trimmed; empty means no target.
std::string_view cut_link_target(std::string_view raw);

// The directory of a project-relative path: all before the last "/", else ".".
std::string_view source_directory(std::string_view source_path);

// The target taken from the source's directory ("." leaves it alone).
std::string combine_link_path(std::string_view source_dir, std::string_view target);

// Lexical normalisation: "." and empty segments dropped, ".." folded where it can be; a relative
// path keeps the ".." it cannot fold, an absolute one drops it.
std::string normalize_link_path(std::string_view path);

}  // namespace vorlin::doc_graph
