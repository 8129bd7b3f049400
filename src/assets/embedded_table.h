#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::assets {

// One built web file, stored as a single Brotli stream.
struct EmbeddedFile {
  std::string_view key;  // "/index.html"
  std::string_view data;
};

struct PageHashes {
  std::string_view page_key;
  std::span<const std::string_view> hashes;
};

struct EmbeddedTable {
  std::span<const EmbeddedFile> files;              // sorted by key (byte order)
  std::span<const std::string_view> script_hashes;  // "'sha256-…'" per .js file
  std::span<const PageHashes> page_hashes;
};

// The table generated from client/dist at build time (a test binary links one made from fixtures).
const EmbeddedTable& embedded_table();

// Exact match of the whole key; allocates nothing.
const EmbeddedFile* find_file(const EmbeddedTable& table, std::string_view key);

// The decompressed bytes of the file with exactly that key, a new buffer on every call.
std::optional<std::string> get_file(const EmbeddedTable& table, std::string_view key);

// The decompressed bytes of one entry; nullopt when its stream is damaged.
std::optional<std::string> decompress_file(const EmbeddedFile& file);

// The table's script hashes followed by the page's own list, if it has one.
std::vector<std::string_view> page_script_hashes(const EmbeddedTable& table,
                                                 std::string_view page_key);

}  // namespace vorlin::assets
