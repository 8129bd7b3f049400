/*
 * Builds the Content-Security-Policy for an export page from the page's own text. The head is cut
 * out, each inline script in it is hashed, and the hashes become the only script sources allowed.
 */
#include "export/preview_policy.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace vorlin::exports {
namespace {

// A start beyond the end is clamped, so it finds nothing instead of reading past the text.
std::size_t find_ignoring_case(std::string_view text, std::string_view wanted, std::size_t from) {
  const auto* const at =
      std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())),
                  text.end(), wanted.begin(), wanted.end(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                  });
  return at == text.end() ? std::string_view::npos : static_cast<std::size_t>(at - text.begin());
}

// The hash covers the exact bytes between the tags, white space included, since the browser hashes
// the same text. The base64 text ends with a NUL, so it can be read as a C string.
std::string hash_source(std::string_view script) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(script.data()),
                     script.size());
  std::array<char,
             sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)>
      text{};
  sodium_bin2base64(text.data(), text.size(), digest.data(), digest.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(text.data()) + "'";
}

}  // namespace

std::string head_script_sources(std::string_view page) {
  // The head is the page's own (the exporter writes the document into the body only).
  const std::size_t body = find_ignoring_case(page, "<body", 0);
  // Without a body tag the position is npos, and the whole page counts as the head.
  const std::string_view head = page.substr(0, body);
  std::string sources;
  // Only a bare "<script>" tag is matched; one with attributes gets no hash.
  for (std::size_t at = find_ignoring_case(head, "<script>", 0); at != std::string_view::npos;) {
    const std::size_t start = at + std::string_view("<script>").size();
    const std::size_t end = find_ignoring_case(head, "</script", start);
    if (end == std::string_view::npos) break;
    if (!sources.empty()) sources += ' ';
    sources += hash_source(head.substr(start, end - start));
    // The search resumes at the closing tag, so "<script>" inside a script's text does not begin
    // another element.
    at = find_ignoring_case(head, "<script>", end);
  }
  return sources;
}

std::string export_preview_policy(std::string_view page) {
  std::string scripts = head_script_sources(page);
  // 'none' has its meaning only as the sole source, so it is used just when there is no hash.
  if (scripts.empty()) scripts = "'none'";
  // default-src covers the kinds not named here, such as connections, but base-uri and form-action
  // do not fall back to it and must be listed.
  return "default-src 'none'; script-src " + scripts +
         "; style-src 'unsafe-inline' https://fonts.googleapis.com; "
         "font-src data: https://fonts.gstatic.com; img-src data: blob:; media-src data: blob:; "
         "object-src 'none'; frame-src 'none'; child-src 'none'; base-uri 'none'; "
         "form-action 'none'";
}

}  // namespace vorlin::exports
