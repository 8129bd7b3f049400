#pragma once

#include <string_view>

namespace vorlin::project_assets {

// The content type of a project file by the extension of its final name: the text after the last
// ".", lower-cased in ASCII. A name without "." or whose only "." leads (".png") has none, and
// so does "." or ".."; anything unknown is "application/octet-stream".
std::string_view asset_mime_type(std::string_view path);

}  // namespace vorlin::project_assets
