#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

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
  std::span<const EmbeddedFile> files;
  std::span<const std::string_view> script_hashes;  // "'sha256-…'" per .js file
  std::span<const PageHashes> page_hashes;
};

// The table generated from client/dist at build time (a test binary links one made from fixtures).
const EmbeddedTable& embedded_table();

const EmbeddedFile* find_file(const EmbeddedTable& table, std::string_view key);

// The decompressed bytes of the file with exactly that key.
std::optional<std::string> get_file(const EmbeddedTable& table, std::string_view key);

}  // namespace vorlin::assets
