#pragma once

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/embedded_table.h"

namespace vorlin::testing_support {

// An embedded table built at run time from (key, contents) pairs, for cases the fixture folder
// does not hold.
class MemoryTable {
 public:
  using Files = std::vector<std::pair<std::string, std::string>>;

  explicit MemoryTable(Files files, std::vector<std::string> script_hashes = {}) {
    std::sort(files.begin(), files.end());
    for (auto& [key, contents] : files) {
      std::string compressed(BrotliEncoderMaxCompressedSize(contents.size()), '\0');
      std::size_t size = compressed.size();
      BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                            contents.size(), reinterpret_cast<const std::uint8_t*>(contents.data()),
                            &size, reinterpret_cast<std::uint8_t*>(compressed.data()));
      compressed.resize(size);
      keys_.push_back(std::move(key));
      data_.push_back(std::move(compressed));
    }
    for (std::size_t i = 0; i < keys_.size(); ++i) files_.push_back({keys_[i], data_[i]});
    hash_texts_ = std::move(script_hashes);
    for (const std::string& hash : hash_texts_) hashes_.push_back(hash);
    table_ = {files_, hashes_, {}};
  }
  MemoryTable(const MemoryTable&) = delete;
  MemoryTable& operator=(const MemoryTable&) = delete;

  // Replaces an entry's stream by its first bytes, as a damaged table would hold.
  void truncate(std::string_view key, std::size_t size) {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == key) files_[i].data = std::string_view(data_[i]).substr(0, size);
    }
  }

  const assets::EmbeddedTable& table() const { return table_; }

 private:
  std::deque<std::string> keys_;  // a deque keeps the views into its strings valid
  std::deque<std::string> data_;
  std::vector<assets::EmbeddedFile> files_;
  std::vector<std::string> hash_texts_;
  std::vector<std::string_view> hashes_;
  assets::EmbeddedTable table_;
};

}  // namespace vorlin::testing_support
