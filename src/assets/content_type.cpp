/*
 * Chooses the content type of a file from its first bytes and its name. A known signature outranks
 * the extension, except for SVG, where the extension settles it. The extension table supplies the
 * type when no signature matches.
 */
#include "assets/content_type.h"

#include <array>
#include <cctype>

namespace vorlin::assets {
namespace {

// A byte pattern at a fixed offset. Longer patterns must stand before their own beginnings:
// "ftypavif" and "ftypheic" come before "ftyp", or both would be reported as video/mp4. The sv
// literals keep zero bytes; read as a C string, the icon pattern would be empty and match
// everything.
struct Signature {
  std::size_t offset;
  std::string_view magic;
  std::string_view type;
  bool riff = false;  // a RIFF container: "RIFF", a length, then the form at offset 8
};

using namespace std::string_view_literals;

// Checked in order; the first match wins.
constexpr std::array kSignatures{
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "image/png"sv},
    Signature{0, "\xFF\xD8\xFF"sv, "image/jpeg"sv},
    Signature{0, "GIF87a"sv, "image/gif"sv},
    Signature{0, "GIF89a"sv, "image/gif"sv},
    Signature{8, "WEBP"sv, "image/webp"sv, true},
    Signature{8, "WAVE"sv, "audio/wav"sv, true},
    Signature{8, "AVI "sv, "video/x-msvideo"sv, true},
    Signature{0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"sv},
    Signature{4, "ftypavif"sv, "image/avif"sv},
    Signature{4, "ftypheic"sv, "image/heic"sv},
    Signature{4, "ftyp"sv, "video/mp4"sv},
    Signature{0, "\x1A\x45\xDF\xA3"sv, "video/webm"sv},
    Signature{0, "ID3"sv, "audio/mpeg"sv},
    Signature{0, "OggS"sv, "audio/ogg"sv},
    Signature{0, "fLaC"sv, "audio/flac"sv},
    Signature{0, "%PDF-"sv, "application/pdf"sv},
    Signature{0, "wOFF"sv, "font/woff"sv},
    Signature{0, "wOF2"sv, "font/woff2"sv},
    Signature{0, "\x00\x01\x00\x00\x00"sv, "font/ttf"sv},
    Signature{0, "OTTO\x00"sv, "font/otf"sv},
    Signature{0,
              "\x00"
              "asm"sv,
              "application/wasm"sv},
    Signature{0, "PK\x03\x04"sv, "application/zip"sv},
    Signature{0, "\x1F\x8B"sv, "application/gzip"sv},
};

bool matches(std::string_view bytes, const Signature& signature) {
  // "RIFF" alone doesn't tell the formats apart. A WebP file needs "RIFF" in bytes 0 to 3 and
  // "WEBP" in bytes 8 to 11.
  if (signature.riff && !bytes.starts_with("RIFF")) return false;
  // The length is checked first, since substr throws when the offset lies beyond the end.
  return bytes.size() >= signature.offset + signature.magic.size() &&
         bytes.substr(signature.offset, signature.magic.size()) == signature.magic;
}

struct Extension {
  std::string_view extension;
  std::string_view type;
};

constexpr std::array kExtensions{
    Extension{"js", "text/javascript"},
    Extension{"mjs", "text/javascript"},
    Extension{"css", "text/css"},
    Extension{"less", "text/css"},
    Extension{"sass", "text/css"},
    Extension{"styl", "text/css"},
    Extension{"html", "text/html"},
    Extension{"json", "application/json"},
    Extension{"svg", "image/svg+xml"},
    Extension{"ico", "image/vnd.microsoft.icon"},
    Extension{"csv", "text/csv"},
    Extension{"jsonld", "application/ld+json"},
    Extension{"mp4", "video/mp4"},
    Extension{"rtf", "application/rtf"},
    Extension{"bin", "application/octet-stream"},
    Extension{"txt", "text/plain"},
};

// Only a is lowered, so b must already be lower case, as the table's entries are. The cast matters
// because tolower is undefined for negative char values.
bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

// Looks for the last dot within the last path segment only, so the dot in "/v1.2/readme" doesn't
// count and the result is application/octet-stream.
std::string_view type_by_extension(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::string_view file_name =
      slash == std::string_view::npos ? name : name.substr(slash + 1);
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string_view extension = file_name.substr(dot + 1);
  for (const Extension& entry : kExtensions) {
    if (equals_ignoring_case(extension, entry.extension)) return entry.type;
  }
  // An extension that isn't in the table means HTML, so "/page.xyz" is text/html, unlike a name
  // without a dot.
  return "text/html";
}

}  // namespace

std::optional<std::string_view> sniff_content_type(std::string_view bytes) {
  for (const Signature& signature : kSignatures) {
    if (matches(bytes, signature)) return signature.type;
  }
  return std::nullopt;
}

std::string_view content_type_for(std::string_view name, std::string_view bytes) {
  const std::string_view by_extension = type_by_extension(name);
  // Returned before the bytes are looked at. For other names the bytes can overrule the extension:
  // a "logo.js" that starts with the PNG signature is served as image/png.
  if (by_extension == "image/svg+xml") return by_extension;
  return sniff_content_type(bytes).value_or(by_extension);
}

}  // namespace vorlin::assets
