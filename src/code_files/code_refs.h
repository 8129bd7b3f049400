#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/json.h"

namespace vorlin::code_files {

// References looked at per request; later items are left out.
inline constexpr std::size_t kMaxCodeRefs = 500;

// Each reference as sent → the project-relative path it names, or none. Keys in byte order.
using CodeRefMap = std::map<std::string, std::optional<std::string>, std::less<>>;

// {"resolved": {reference: path or null}}.
Json to_json(const CodeRefMap& resolved);

// The base segments with the relative text applied; none when ".." climbs above the base or
// nothing is left.
std::optional<std::string> join_relative_path(const std::vector<std::string>& base,
                                              std::string_view relative);

// The reference joined onto the referring directory, then onto each of its ancestors down to
// the project root: deepest first.
std::vector<std::string> candidate_ref_paths(const std::vector<std::string>& dir_segments,
                                             std::string_view reference);

// True when the candidate passes the path guard and names an existing regular file.
bool is_project_file(std::string_view folder, std::string_view candidate);

// Resolves the file references of the document at `from` (project-relative). Never fails: a
// reference that cannot be resolved maps to none.
CodeRefMap resolve_code_refs_in(std::string_view folder, std::string_view from,
                                const std::vector<std::string>& refs);

}  // namespace vorlin::code_files
