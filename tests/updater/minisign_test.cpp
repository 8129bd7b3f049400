/*
 * Checks signature verification against keys and signatures that the minisign tool makes during
 * the test, so the parser is held to the tool's real output. The fixture creates two key pairs and
 * one package in a fresh folder, and each test signs that package with the comment it needs. From
 * there the tests go through key parsing, the signature itself, the signed version and the way a
 * key id is shown. Signing overwrites one signature file, so a test must read it before it signs
 * again.
 */
#include "updater/minisign.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <array>
#include <cstdlib>
#include <string>

#include "support/temp_dir.h"
#include "updater/linux_updater.h"

namespace vorlin::updater {
namespace {

using testing_support::read_file;
using testing_support::TempDir;
using testing_support::write_bytes;

// The length that sodium gives includes a closing NUL, which is cut off at the end. For "hello", 5
// bytes become 8 characters, so the buffer has 9 and the result 8.
std::string base64(std::string_view text) {
  std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                    text.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);
  return out;
}

// Key pairs and signatures made by the minisign tool itself, in a folder of the test's own.
class MinisignFixture : public ::testing::Test {
 protected:
  // A fatal failure here, in make_key too, keeps the test's body from running, so a missing tool
  // does not lead to a row of confusing errors.
  void SetUp() override {
    ASSERT_EQ(std::system("command -v minisign >/dev/null"), 0)
        << "the minisign tool is needed (scripts/install-deps installs it)";
    make_key("release");
    make_key("other");
    // The explicit length keeps the bytes from the NUL onwards; built from the literal alone, the
    // string would end before it.
    package_ = std::string("!<arch>\ndebian-binary   fake package body\0\x01\x02", 43);
    write_bytes(dir_ / "vorlin.deb", package_);
  }

  // With -W the secret key has no password, so the tool does not stop to ask for one.
  void make_key(const std::string& name) {
    const std::string command = "cd '" + dir_.path().string() + "' && minisign -G -W -p " + name +
                                ".pub -s " + name + ".key >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  // The Base64 form of the signature file, as the manifest carries it.
  std::string sign(const std::string& key, const std::string& trusted_comment) {
    // The comment stands in single quotes in the shell command, so it must not hold a single quote
    // itself.
    const std::string command = "cd '" + dir_.path().string() + "' && minisign -S -s " + key +
                                ".key -m vorlin.deb -x vorlin.deb.minisig -t '" + trusted_comment +
                                "' >/dev/null";
    // An ASSERT returns without a value, which a function with a result does not allow; hence
    // EXPECT here and in key().
    EXPECT_EQ(std::system(command.c_str()), 0);
    return base64(read_file(dir_ / "vorlin.deb.minisig"));
  }

  MinisignPublicKey key(const std::string& name) {
    auto parsed = parse_minisign_public_key(base64(read_file(dir_ / (name + ".pub"))));
    EXPECT_TRUE(parsed) << parsed.error();
    // After a failed parse the test goes on with an empty key instead of reading a value that is
    // not there.
    return parsed.value_or(MinisignPublicKey{});
  }

  TempDir dir_;
  std::string package_;
};

TEST_F(MinisignFixture, SignatureChecks) {
  const std::string good = sign("release", "version:0.2.0 file:vorlin.deb");
  std::string tampered = package_;
  // Index 10 is the "b" of "debian", which becomes a "c"; the length stays the same.
  tampered[10] ^= 1;
  // The trusted comment changed after signing: its global signature no longer holds.
  std::string text = read_file(dir_ / "vorlin.deb.minisig");
  const auto at = text.find("version:0.2.0");
  // Both texts have 13 characters, so the rest of the signature file is untouched.
  text.replace(at, 13, "version:9.9.9");
  const std::string changed_comment = base64(text);
  // This replaces vorlin.deb.minisig, so the release signature had to be read into text before.
  const std::string other = sign("other", "version:0.2.0");

  struct Case {
    const char* name;
    std::string signature;
    std::string message;
    std::string error;  // empty: valid
  };
  const std::vector<Case> cases{
      {"good", good, package_, ""},
      {"one byte of the package changed", good, tampered,
       "the update package does not match its signature"},
      {"changed trusted comment", changed_comment, package_,
       "the update signature's trusted comment has been changed"},
      {"another key", other, package_, "the update was signed with another key"},
      {"not Base64", "%%%", package_, "the update signature is not Base64"},
      {"not a signature", base64("hello"), package_,
       "the update signature is not a minisign signature"},
  };
  const MinisignPublicKey release = key("release");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto verified = verify_minisign(release, c.signature, c.message);
    if (c.error.empty()) {
      // The message behind an assertion is evaluated only when it fails, so error() is not called
      // on a valid result.
      ASSERT_TRUE(verified) << verified.error();
      EXPECT_EQ(*verified, "version:0.2.0 file:vorlin.deb");
    } else {
      ASSERT_FALSE(verified);
      // A prefix is enough, so a message may add details after the expected words.
      EXPECT_TRUE(verified.error().starts_with(c.error)) << verified.error();
    }
  }
}

TEST_F(MinisignFixture, PublicKeyAndKeyId) {
  const std::string text = read_file(dir_ / "release.pub");
  const MinisignPublicKey parsed = key("release");
  // The tool writes the key id into the comment line of the .pub file, so finding our text there
  // shows that both print it alike.
  EXPECT_NE(text.find(key_id_text(parsed.key_id)), std::string::npos) << text;
  EXPECT_FALSE(parse_minisign_public_key("not base64!"));
  // The outer Base64 and the two lines are in order here, but "AAAA" decodes to only three bytes,
  // too few for a key.
  EXPECT_FALSE(parse_minisign_public_key(base64("untrusted comment: x\nAAAA\n")));
}

TEST(MinisignKeyId, ShownAsTheKeyFileShowsIt) {
  struct Case {
    std::array<unsigned char, 8> id;
    const char* text;
  };
  // The id is read as a little-endian number and shown in upper-case hex without leading zeros. In
  // the second case the last byte, 02, comes first and loses its zero, which leaves 15 digits; an
  // id of zero still shows one "0".
  const Case cases[] = {
      {{0x53, 0xF8, 0xDA, 0x31, 0x4D, 0xFB, 0x6F, 0xB2}, "B26FFB4D31DAF853"},
      {{0x53, 0xF8, 0xDA, 0x31, 0x4D, 0xFB, 0xB6, 0x02}, "2B6FB4D31DAF853"},
      {{0x01, 0, 0, 0, 0, 0, 0, 0}, "1"},
      {{0, 0, 0, 0, 0, 0, 0, 0}, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(key_id_text(c.id), c.text);
}

TEST_F(MinisignFixture, SignedVersionIsRequired) {
  const MinisignPublicKey release = key("release");
  const UpdateRecord update{"0.2.0", "0.1.3", std::nullopt, "https://h/vorlin.deb", ""};
  struct Case {
    std::string comment;
    std::optional<std::string> error;
  };
  // Each signature is genuine and the package unchanged, so the trusted comment alone decides. The
  // update offers 0.2.0: a comment without a version is refused, and so is one that names 0.1.9,
  // which stops an older signed package from passing as the new one.
  const std::vector<Case> cases{
      {"version:0.2.0 file:vorlin.deb", std::nullopt},
      {"timestamp:1 file:vorlin.deb", std::string(kUnsignedVersionMessage)},
      {"version:0.1.9", "The update was signed for version 0.1.9, not for 0.2.0."},
  };
  for (const Case& c : cases) {
    UpdateRecord signed_update = update;
    signed_update.signature = sign("release", c.comment);
    const auto verified = verify_update_package(release, signed_update, package_, true);
    if (!c.error) {
      EXPECT_TRUE(verified) << verified.error().text;
    } else {
      ASSERT_FALSE(verified);
      EXPECT_EQ(verified.error().kind, UpdaterErrorKind::signature);
      EXPECT_EQ(verified.error().text, *c.error);
    }
  }
}

TEST(SignedVersion, ReadsTheVersionField) {
  EXPECT_EQ(signed_version("timestamp:1 version:1.2.3 file:x"), "1.2.3");
  EXPECT_EQ(signed_version("version:1.2.3"), "1.2.3");
  // The field counts only at the start of a word, so "version:" inside the value of another field
  // is not taken.
  EXPECT_EQ(signed_version("file:version:1"), std::nullopt);
  EXPECT_EQ(signed_version(""), std::nullopt);
}

}  // namespace
}  // namespace vorlin::updater
