/*
 * Turns the manifest's JSON into a ReleaseManifest, stopping at the first missing or unusable
 * member. Version, package address and signature are required, while notes may be absent. Errors
 * are sentence fragments without a full stop, because the updater places them inside a longer
 * message.
 */
#include "updater/release_manifest.h"

#include "util/json.h"
#include "util/json_limits.h"

namespace vorlin::updater {
namespace {

// The where text goes straight after the quoted key, so it needs its own leading blank, as in: it
// has no text "url" for linux-x86_64.
std::expected<std::string, std::string> text_member(const Json& object, const char* key,
                                                    std::string_view where) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) {
    return std::unexpected("it has no text \"" + std::string(key) + "\"" + std::string(where));
  }
  return found->get<std::string>();
}

}  // namespace

bool is_https_url(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || url.substr(0, scheme.size()) != scheme) return false;
  for (const char c : url) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  const char first = url[scheme.size()];
  return first != '/' && first != '?' && first != '#';
}

std::expected<ReleaseManifest, std::string> parse_release_manifest(std::string_view text) {
  const auto read = util::parse_json_limited(text);
  if (!read || !read->is_object()) return std::unexpected("it is not a JSON object");
  const Json& manifest = *read;
  ReleaseManifest release;
  auto version = text_member(manifest, "version", "");
  if (!version) return std::unexpected(version.error());
  // Some release tools write a leading "v".
  std::string_view version_text = *version;
  // "v1.4.0" is stored as "1.4.0", the form later shown to the user and compared with the signed
  // version.
  if (!version_text.empty() && version_text.front() == 'v') version_text.remove_prefix(1);
  const auto parsed = config::parse_semantic_version(version_text);
  if (!parsed) return std::unexpected("its version is not a semantic version");
  release.version_text = std::string(version_text);
  release.version = *parsed;

  // Notes of another type are ignored and do not fail the manifest.
  if (const auto notes = manifest.find("notes"); notes != manifest.end() && notes->is_string()) {
    release.notes = notes->get<std::string>();
  }

  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object()) {
    return std::unexpected("it has no \"platforms\" object");
  }
  const auto entry = platforms->find(std::string(kManifestPlatform));
  if (entry == platforms->end() || !entry->is_object()) {
    return std::unexpected("it has no entry for " + std::string(kManifestPlatform));
  }
  const std::string where = " for " + std::string(kManifestPlatform);
  auto url = text_member(*entry, "url", where);
  if (!url) return std::unexpected(url.error());
  if (!is_https_url(*url)) return std::unexpected("its package address is not https");
  auto signature = text_member(*entry, "signature", where);
  if (!signature) return std::unexpected(signature.error());
  release.url = std::move(*url);
  release.signature = std::move(*signature);
  return release;
}

}  // namespace vorlin::updater
