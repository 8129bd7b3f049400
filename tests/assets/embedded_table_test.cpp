/*
 * Checks the table embedded from the fixture web folder: its set of files, their decompressed
 * bytes, the script hashes and the hash list of each page. Expected values come from the files on
 * disk and from hashes computed here with libsodium. A table built in memory takes over where a
 * compressed stream has to be damaged.
 */
#include "assets/embedded_table.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <set>

#include "support/memory_table.h"
#include "support/temp_dir.h"

namespace vorlin::assets {
namespace {

namespace fs = std::filesystem;

const fs::path kWebDir = fs::path(VORLIN_TEST_DATA_DIR) / "web";

std::string read_fixture(std::string_view key) {
  return testing_support::read_file(kWebDir / key.substr(1));
}

// Builds a hash source as a content security policy writes it, quotes included. The 32 digest
// bytes become 44 base64 characters; with 8 in front and the closing quote that makes 53, the
// length checked below. The buffer size includes the terminating zero, which the conversion to
// std::string relies on.
std::string sha256_source(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(base64) + "'";
}

TEST(EmbeddedTable, HoldsEveryFixtureFileUnderItsKeyAndDecompressesToIt) {
  std::set<std::string> on_disk;
  for (const auto& entry : fs::recursive_directory_iterator(kWebDir)) {
    if (entry.is_regular_file()) {
      // Turns a path into key form, with forward slashes and a leading one: docs/index.html below
      // the folder becomes "/docs/index.html".
      on_disk.insert('/' + entry.path().lexically_relative(kWebDir).generic_string());
    }
  }
  std::set<std::string> in_table;
  for (const EmbeddedFile& file : embedded_table().files) {
    in_table.insert(std::string(file.key));
    const std::optional<std::string> bytes = get_file(embedded_table(), file.key);
    ASSERT_TRUE(bytes) << file.key;
    EXPECT_EQ(*bytes, read_fixture(file.key)) << file.key;
  }
  // Equality of the sets catches a file missing from the table as well as a key without a file.
  EXPECT_EQ(in_table, on_disk);
  // The bundle spans several 4,096-byte blocks.
  EXPECT_GT(get_file(embedded_table(), "/assets/index-Fx7aB2cD.js")->size(), 3 * 4096u);
}

// The hashes must follow the order of the files in the table, since they are compared index by
// index.
TEST(EmbeddedTable, EachScriptHashIsTheSha256OfItsDecompressedFile) {
  std::vector<std::string> expected;
  for (const EmbeddedFile& file : embedded_table().files) {
    if (file.key.ends_with(".js"))
      expected.push_back(sha256_source(*get_file(embedded_table(), file.key)));
  }
  ASSERT_EQ(expected.size(), 3u);
  const auto& hashes = embedded_table().script_hashes;
  // Has to stop the test on a mismatch, or the loop could read past the end of expected.
  ASSERT_EQ(hashes.size(), expected.size());
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    EXPECT_EQ(hashes[i], expected[i]);
    EXPECT_EQ(hashes[i].size(), 53u);
  }
  // Two chunks with equal contents give one text twice.
  EXPECT_EQ(std::multiset<std::string_view>(hashes.begin(), hashes.end()).count(hashes[0]), 2u);
}

TEST(EmbeddedTable, EveryPageHasItsOwnEmptyList) {
  std::set<std::string_view> pages;
  for (const PageHashes& page : embedded_table().page_hashes) {
    pages.insert(page.page_key);
    EXPECT_TRUE(page.hashes.empty()) << page.page_key;
  }
  EXPECT_EQ(pages, (std::set<std::string_view>{"/docs/index.html", "/guide.html", "/index.html"}));
  // The page's own list is empty, so the result is just the script hashes that the whole table
  // shares.
  const std::vector<std::string_view> hashes = page_script_hashes(embedded_table(), "/index.html");
  EXPECT_TRUE(std::equal(hashes.begin(), hashes.end(), embedded_table().script_hashes.begin(),
                         embedded_table().script_hashes.end()));
}

// Lookup by key knows no fallback: "/" and "/index.html/" find nothing here, although as requests
// both are answered with the start page.
TEST(EmbeddedTable, FindsOnlyExactKeys) {
  for (const char* key : {"/index.html", "/read me.txt", "/vendor/README.md", "/LICENSE"}) {
    const EmbeddedFile* file = find_file(embedded_table(), key);
    ASSERT_NE(file, nullptr) << key;
    EXPECT_EQ(file->key, key);
  }
  for (const char* key : {"", "/", "index.html", "/INDEX.HTML", "/index.htm", "/index.html/",
                          "/vendor", "/zzz", "/assets/"}) {
    EXPECT_EQ(find_file(embedded_table(), key), nullptr) << key;
    EXPECT_FALSE(get_file(embedded_table(), key)) << key;
  }
}

TEST(EmbeddedTable, ADamagedStreamYieldsNothing) {
  const std::string text(20000, 'x');
  testing_support::MemoryTable memory(
      testing_support::MemoryTable::Files{{"/a.txt", text}, {"/b.txt", "short"}});
  // Reading the intact file first shows that the failure below comes from the truncation. Its
  // 20,000 bytes fill more than four blocks of 4,096, so the long text covers a stream of several
  // blocks and "/b.txt" a short one.
  ASSERT_EQ(get_file(memory.table(), "/a.txt"), text);
  memory.truncate("/a.txt", 5);
  EXPECT_FALSE(get_file(memory.table(), "/a.txt"));
  memory.truncate("/b.txt", 0);
  EXPECT_FALSE(get_file(memory.table(), "/b.txt"));
}

}  // namespace
}  // namespace vorlin::assets
