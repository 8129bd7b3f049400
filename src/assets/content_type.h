#pragma once

#include <optional>
#include <string_view>

namespace vorlin::assets {

// The type recognised from the bytes' signature (images, fonts, media, PDF, archives);
// nullopt for anything else, text included.
std::optional<std::string_view> sniff_content_type(std::string_view bytes);

// The Content-Type of an embedded file: its signature first; by the extension of its name when
// the signature says nothing or the name ends in ".svg".
std::string_view content_type_for(std::string_view name, std::string_view bytes);

}  // namespace vorlin::assets
