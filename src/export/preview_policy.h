#pragma once

#include <string>
#include <string_view>

namespace vorlin::exports {

// What a stored page may load: the inline scripts of its head, pinned by their hashes (nothing a
// document wrote into the body runs), inline style and the web fonts, images and media written into
// the page; no fetch, frame, plug-in, form target or other address.
std::string export_preview_policy(std::string_view page);

// The CSP sources ('sha256-…') of the script elements in the page's head, in order.
std::string head_script_sources(std::string_view page);

}  // namespace vorlin::exports
