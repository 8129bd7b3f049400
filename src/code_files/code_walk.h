#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::code_files {

// The walk stops gathering once it holds this many paths.
inline constexpr std::size_t kMaxWalkedPaths = 200000;

// The listing's skipped names plus the usual vendored and build-output folders.
bool is_skipped_code_directory_name(std::string_view name);

// Called with each file's relative folder (text, "" at the top) and its name (text).
using CodeFileVisitor = std::function<void(std::string_view prefix, std::string_view name)>;

// The walk itself: visits the files below `directory` as walk_code_files lists them, counting
// from `seen` files already gathered; answers the count reached.
std::size_t visit_code_files(const std::filesystem::path& directory, std::string_view prefix,
                             std::size_t seen, std::size_t limit, const CodeFileVisitor& visit);

// Appends the relative paths ("/" separators, prefix first) of all files below `directory`,
// depth first in the file system's order, never through links and never into skipped folders.
// Stops once the list holds `limit` paths (each directory above may still add one file before
// it stops too). Iterative, so deep trees cost heap, not stack.
void walk_code_files(const std::filesystem::path& directory, std::string_view prefix,
                     std::vector<std::string>& list, std::size_t limit = kMaxWalkedPaths);

}  // namespace vorlin::code_files
