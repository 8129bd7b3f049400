#pragma once

#include <string>
#include <vector>

#include "documents/markdown_listing.h"

namespace vorlin::documents {

// The listing without content in fewer bytes, for the desktop page, which reads a large answer
// through the bridge slowly: each folder and time once, then per document
// {"d": folder index, "n": name, "s": size, "t": time index}, in the listing's order:
//   {"dirs": [...], "times": [...], "files": [...]}
// A listing whose paths are not its folders and names joined is written as to_json_text does.
std::string to_compact_json_text(const std::vector<MarkdownFileEntry>& entries);

}  // namespace vorlin::documents
