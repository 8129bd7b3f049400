#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vorlin::updater {

// A minisign public key: its 8-byte key id and the Ed25519 key.
struct MinisignPublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

// From the Base64 form of the public-key file's text (comment line, key line).
std::expected<MinisignPublicKey, std::string> parse_minisign_public_key(std::string_view base64);

// Checks a prehashed minisign signature (Ed25519 over the BLAKE2b-512 of the message) given as
// the Base64 form of the signature file's text: the key id, the signature, then the global
// signature over the trusted comment. Answers the trusted comment.
std::expected<std::string, std::string> verify_minisign(const MinisignPublicKey& key,
                                                        std::string_view base64_signature,
                                                        std::string_view message);

// The "version:" field of a trusted comment, when it has one.
std::optional<std::string> signed_version(std::string_view trusted_comment);

// The key id as minisign prints it: 16 upper-case hex digits.
std::string key_id_text(const std::array<unsigned char, 8>& key_id);

}  // namespace vorlin::updater
