#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/beneath.h"

namespace vorlin::code_files {

// True when `candidate` passes the path guard's text test and names a regular file of the
// project; links on the way are followed only while they stay inside it.
bool is_project_file_at(const documents::ProjectRoot& root, std::string_view candidate);

// For each relative reference, its first candidate (candidate_ref_paths order, deepest folder
// first) that is a project file, or none. The folders of the referring file are opened once,
// each from its parent, and every candidate is opened from the deepest of them it lies in, so
// the work grows with depth times references, not with depth squared.
std::vector<std::optional<std::string>> first_project_files(
    const documents::ProjectRoot& root, const std::vector<std::string>& from_dir,
    const std::vector<std::string_view>& references);

}  // namespace vorlin::code_files
