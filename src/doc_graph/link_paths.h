#pragma once

#include <string>
#include <string_view>

namespace vorlin::doc_graph {

// A raw target without its "#fragment" and "?query", trimmed; empty means no target.
std::string_view cut_link_target(std::string_view raw);

// A Markdown link's target as the viewer follows it: an angle-bracket destination unwrapped,
// then cut as above, then percent-escapes decoded once (a malformed escape or bytes that are not
// UTF-8 leave the text as written). Answers a view of `raw` or of `scratch`; empty means none.
std::string_view markdown_link_target(std::string_view raw, std::string& scratch);

// The directory of a project-relative path: all before the last "/", else ".".
std::string_view source_directory(std::string_view source_path);

// The target taken from the source's directory ("." leaves it alone).
std::string combine_link_path(std::string_view source_dir, std::string_view target);

// Lexical normalisation: "." and empty segments dropped, ".." folded where it can be; a relative
// path keeps the ".." it cannot fold, an absolute one drops it.
std::string normalize_link_path(std::string_view path);

}  // namespace vorlin::doc_graph
