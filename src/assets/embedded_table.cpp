/*
 * Finds built web files in a sorted table and unpacks their Brotli streams into new strings.
 * get_file chains find_file and decompress_file, and there a missing key and a damaged stream both
 * end as nullopt; a caller that must tell them apart runs the two steps itself. The table is only
 * read and each decompression has its own decoder, so calls share no changing state.
 */
#include "assets/embedded_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace vorlin::assets {
namespace {

constexpr std::size_t kBlockSize = 4096;

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

}  // namespace

const EmbeddedFile* find_file(const EmbeddedTable& table, std::string_view key) {
  // Relies on the byte order of the keys; in an unsorted table a key that is present could be
  // missed.
  const auto it = std::lower_bound(
      table.files.begin(), table.files.end(), key,
      [](const EmbeddedFile& file, std::string_view wanted) { return file.key < wanted; });
  // lower_bound stops at the first key not less than the wanted one, so a miss may land on a
  // neighbour.
  if (it == table.files.end() || it->key != key) return nullptr;
  return &*it;
}

std::optional<std::string> decompress_file(const EmbeddedFile& file) {
  const std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return std::nullopt;

  const auto* next_in = reinterpret_cast<const std::uint8_t*>(file.data.data());
  std::size_t available_in = file.data.size();
  std::string out;
  for (;;) {
    // Grow by one block and let the decoder write straight into it.
    const std::size_t used = out.size();
    out.resize(used + kBlockSize);
    auto* next_out = reinterpret_cast<std::uint8_t*>(out.data() + used);
    std::size_t available_out = kBlockSize;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // available_out is now the unused part of the block: with 1000 of 4096 left, 3096 bytes were
    // written and the rest is cut off.
    out.resize(used + (kBlockSize - available_out));
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Trailing bytes after the stream mean the entry is not one Brotli stream.
        if (available_in != 0) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        // The decoder, next_in and available_in keep their place, so the next round resumes there.
        continue;
      // The whole stream was offered from the first call on, so a wish for more means it ends
      // early.
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // truncated
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

std::optional<std::string> get_file(const EmbeddedTable& table, std::string_view key) {
  const EmbeddedFile* file = find_file(table, key);
  if (file == nullptr) return std::nullopt;
  return decompress_file(*file);
}

std::vector<std::string_view> page_script_hashes(const EmbeddedTable& table,
                                                 std::string_view page_key) {
  std::vector<std::string_view> hashes(table.script_hashes.begin(), table.script_hashes.end());
  for (const PageHashes& page : table.page_hashes) {
    if (page.page_key != page_key) continue;
    hashes.insert(hashes.end(), page.hashes.begin(), page.hashes.end());
    break;
  }
  return hashes;
}

}  // namespace vorlin::assets
