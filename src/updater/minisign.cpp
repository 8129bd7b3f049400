/*
 * Decodes minisign public keys and signatures and verifies an update package against them. Both
 * arrive as Base64 of a whole text file whose key and signature lines are Base64 again, so parsing
 * decodes once, splits into lines and decodes those lines separately. Verification ends by
 * returning the trusted comment, and signed_version then reads the release version from it. Pass
 * signed_version only a comment that verify_minisign returned, since it does no checking of its
 * own.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <algorithm>
#include <ranges>
#include <vector>

namespace vorlin::updater {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment:";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// sodium_init answers 1 when the library is already initialised, so only a negative result is a
// failure. The static runs it once, even when threads arrive together, and keeps the answer.
bool ready() {
  static const bool initialised = sodium_init() >= 0;
  return initialised;
}

std::optional<std::string> decode_base64(std::string_view text) {
  // Decoded data is never longer than its Base64 text, so this buffer is large enough; it is cut
  // to the real length below.
  std::string out(text.size(), '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at the first foreign character and still reports
  // success. Comparing that pointer with the end of the input is what rejects trailing garbage.
  // Blanks and line breaks are skipped.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), " \r\n", &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// The views point into the given text, which must outlive them. A final newline adds no empty
// line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Copies exactly N bytes without a check, so callers test the source's length first.
template <std::size_t N>
void copy_bytes(std::array<unsigned char, N>& target, std::string_view source) {
  std::copy_n(reinterpret_cast<const unsigned char*>(source.data()), N, target.begin());
}

}  // namespace

std::string key_id_text(const std::array<unsigned char, 8>& key_id) {
  // minisign prints the id as a little-endian number, without leading zeros, as its key file's
  // comment shows it.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (const auto byte : std::ranges::reverse_view(key_id)) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0xf]);
  }
  // Bytes 34 12 followed by six zeros read "0000000000001234" when reversed and are cut to "1234".
  // For an all-zero id the search gives npos, and the minimum keeps one "0".
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
  return text.substr(first);
}

std::expected<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view base64) {
  const auto text = decode_base64(base64);
  if (!text) return std::unexpected("the update public key is not Base64");
  const auto lines = lines_of(*text);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrustedPrefix)) {
    return std::unexpected("the update public key is not a minisign public key");
  }
  const auto raw = decode_base64(lines[1]);
  // 42 bytes are the 2-byte algorithm mark, the 8-byte key id and the 32-byte key, which fixes the
  // offsets 2 and 10 below.
  if (!raw || raw->size() != 42 || raw->substr(0, 2) != "Ed") {
    return std::unexpected("the update public key is not a minisign Ed25519 key");
  }
  MinisignPublicKey key;
  copy_bytes(key.key_id, std::string_view(*raw).substr(2, 8));
  copy_bytes(key.key, std::string_view(*raw).substr(10, 32));
  return key;
}

std::expected<std::string, std::string> verify_minisign(const MinisignPublicKey& key,
                                                        std::string_view base64_signature,
                                                        std::string_view message) {
  if (!ready()) return std::unexpected("the signature library could not start");
  const auto text = decode_base64(base64_signature);
  if (!text) return std::unexpected("the update signature is not Base64");
  const auto lines = lines_of(*text);
  if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) ||
      !lines[2].starts_with(kTrustedPrefix)) {
    return std::unexpected("the update signature is not a minisign signature");
  }
  const auto raw = decode_base64(lines[1]);
  // 74 bytes are the 2-byte mark, the 8-byte key id and the 64-byte signature. The later reads at
  // offsets 2 and 10 rely on this test.
  if (!raw || raw->size() != 74) return std::unexpected("the update signature is malformed");
  // "ED" marks a signature over the hash; "Ed", the mark expected in the public key, would here
  // mean one over the message itself and is refused.
  if (raw->substr(0, 2) != "ED") {
    return std::unexpected("the update signature is not a prehashed (BLAKE2b) minisign signature");
  }
  std::array<unsigned char, 8> key_id{};
  copy_bytes(key_id, std::string_view(*raw).substr(2, 8));
  // Only makes for a clearer error: the id is not covered by the signature, so a matching id
  // proves nothing until the checks below pass.
  if (key_id != key.key_id) {
    return std::unexpected("the update was signed with another key (key id " + key_id_text(key_id) +
                           ", expected " + key_id_text(key.key_id) + ")");
  }
  const auto* signature = reinterpret_cast<const unsigned char*>(raw->data() + 10);

  std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
  static_assert(crypto_generichash_BYTES_MAX == 64);
  crypto_generichash(digest.data(), digest.size(),
                     reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                     nullptr, 0);
  if (crypto_sign_verify_detached(signature, digest.data(), digest.size(), key.key.data()) != 0) {
    return std::unexpected("the update package does not match its signature");
  }

  const std::string_view trusted = lines[2].substr(kTrustedPrefix.size());
  const auto global = decode_base64(lines[3]);
  if (!global || global->size() != crypto_sign_BYTES) {
    return std::unexpected("the update signature's trusted comment signature is malformed");
  }
  // The second signature covers the 64 raw bytes of the first followed by the comment without its
  // prefix. That binds the comment to this package, so a comment from another release fails even
  // if the same key signed it.
  std::string signed_text(reinterpret_cast<const char*>(signature), crypto_sign_BYTES);
  signed_text.append(trusted);
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(signed_text.data()),
                                  signed_text.size(), key.key.data()) != 0) {
    return std::unexpected("the update signature's trusted comment has been changed");
  }
  return std::string(trusted);
}

// Splits at each blank or tab and takes the first token with the prefix:
// "timestamp:17\tversion:1.4.0" gives "1.4.0". A bare "version:" gives an empty string, not
// nullopt.
std::optional<std::string> signed_version(std::string_view trusted_comment) {
  constexpr std::string_view field = "version:";
  while (!trusted_comment.empty()) {
    const auto blank = trusted_comment.find_first_of(" \t");
    const std::string_view token = trusted_comment.substr(0, blank);
    if (token.starts_with(field)) return std::string(token.substr(field.size()));
    if (blank == std::string_view::npos) break;
    trusted_comment.remove_prefix(blank + 1);
  }
  return std::nullopt;
}

}  // namespace vorlin::updater
