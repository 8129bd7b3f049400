/*
 * Checks how a content type is chosen from a file's name and its bytes. Both suites run the same
 * test body: in the first no signature is recognised, so the name decides, and in the second a
 * signature mostly wins over the name. The exceptions are at the end of the second suite.
 */
#include "assets/content_type.h"

#include <gtest/gtest.h>

namespace vorlin::assets {
namespace {

using namespace std::string_view_literals;

// Views keep their length, so bytes may contain zeros, provided the literal is written with the sv
// suffix.
struct TypeCase {
  std::string_view name;
  std::string_view bytes;
  std::string_view type;
};

void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.name;
}

class ContentType : public testing::TestWithParam<TypeCase> {};

TEST_P(ContentType, SignatureFirstThenExtension) {
  EXPECT_EQ(content_type_for(GetParam().name, GetParam().bytes), GetParam().type)
      << GetParam().name;
}

// Without sv the view would end at the first zero byte and hold 8 bytes instead of 16.
constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"sv;

// An extension matches in either case, as "/A.JS" shows, and an unknown or empty one gives
// text/html. A name without a dot gives application/octet-stream; only the last path segment
// counts, so the dot in "/v1.2/LICENSE" is no extension.
INSTANTIATE_TEST_SUITE_P(
    ByExtension, ContentType,
    testing::Values(
        TypeCase{"/a.js", "let a;", "text/javascript"}, TypeCase{"/a.mjs", "", "text/javascript"},
        TypeCase{"/a.css", "a{}", "text/css"}, TypeCase{"/a.less", "", "text/css"},
        TypeCase{"/a.sass", "", "text/css"}, TypeCase{"/a.styl", "", "text/css"},
        TypeCase{"/a.html", "<p>", "text/html"}, TypeCase{"/a.json", "{}", "application/json"},
        TypeCase{"/a.svg", "<svg/>", "image/svg+xml"},
        TypeCase{"/a.ico", "", "image/vnd.microsoft.icon"}, TypeCase{"/a.csv", "a,b", "text/csv"},
        TypeCase{"/a.jsonld", "{}", "application/ld+json"}, TypeCase{"/a.mp4", "", "video/mp4"},
        TypeCase{"/a.rtf", "{\\rtf1", "application/rtf"},
        TypeCase{"/a.bin", "", "application/octet-stream"},
        TypeCase{"/a.txt", "text", "text/plain"}, TypeCase{"/A.JS", "", "text/javascript"},
        TypeCase{"/vendor/README.md", "# x", "text/html"}, TypeCase{"/a.", "", "text/html"},
        TypeCase{"/LICENSE", "MIT", "application/octet-stream"},
        TypeCase{"/v1.2/LICENSE", "MIT", "application/octet-stream"}));

// RIFF files are told apart by the name at offset 8, after the tag and four size bytes, and the
// "ftyp" files by the brand at that same offset. Those literals are split because "\x18f" would be
// read as one longer hex escape. "/short.png" has only three signature bytes, and its extension
// alone does not give image/png.
INSTANTIATE_TEST_SUITE_P(
    BySignature, ContentType,
    testing::Values(TypeCase{"/logo.png", kPng, "image/png"},
                    TypeCase{"/logo.bin", kPng, "image/png"}, TypeCase{"/noext", kPng, "image/png"},
                    TypeCase{"/a.jpg", "\xFF\xD8\xFF\xE0"sv, "image/jpeg"},
                    TypeCase{"/a.gif", "GIF89a..", "image/gif"},
                    TypeCase{"/a.webp", "RIFF\x10\0\0\0WEBPVP8 "sv, "image/webp"},
                    TypeCase{"/a.wav", "RIFF\x10\0\0\0WAVEfmt "sv, "audio/wav"},
                    TypeCase{"/favicon.ico", "\0\0\1\0\1\0"sv, "image/vnd.microsoft.icon"},
                    TypeCase{"/a.mp4",
                             "\0\0\0\x18"
                             "ftypisom"sv,
                             "video/mp4"},
                    TypeCase{"/a.avif",
                             "\0\0\0\x1C"
                             "ftypavif"sv,
                             "image/avif"},
                    TypeCase{"/a.pdf", "%PDF-1.7", "application/pdf"},
                    TypeCase{"/f.woff", "wOFF\0\1"sv, "font/woff"},
                    TypeCase{"/f.woff2", "wOF2\0\1"sv, "font/woff2"},
                    TypeCase{"/f.ttf", "\0\1\0\0\0\x10"sv, "font/ttf"},
                    TypeCase{"/f.otf", "OTTO\0\x0A"sv, "font/otf"},
                    TypeCase{"/m.wasm", "\0asm\1\0\0\0"sv, "application/wasm"},
                    // A signature does not override ".svg", and text is not a signature.
                    TypeCase{"/pic.svg", kPng, "image/svg+xml"},
                    TypeCase{"/riff.txt", "RIFF but not a container", "text/plain"},
                    TypeCase{"/short.png", "\x89PN"sv, "text/html"}));

}  // namespace
}  // namespace vorlin::assets
