#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <re2/re2.h>

namespace vorlin::doc_graph {

// A Markdown link whose target names a ".md" file; group 1 is the target. The bracketed text
// stays on one line.
const re2::RE2& markdown_link_regex();

// A wiki link [[target]] or [[target|alias]]; group 1 is the target.
const re2::RE2& wiki_link_regex();

// The raw link targets of one document: every Markdown link target as written, then every wiki
// target trimmed and with ".md" added when it lacks that ending.
std::vector<std::string> collect_raw_targets(std::string_view text);

}  // namespace vorlin::doc_graph
