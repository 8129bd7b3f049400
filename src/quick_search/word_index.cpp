/*
 * Keeps the distinct words in one string between spaces, each with an ascending list of slots
 * coded as variable-length gaps. Adding a content splits it at spaces, finds or creates each
 * word's id through a hash table and appends the slot to that word's list. A bulk build does this
 * for several ranges of slots in separate indexes, then merges them in slot order. A search scans
 * the word string for the piece and unites the slots of the words it hits. A word's id is its
 * position in starts_ and postings_ alike, so both grow together.
 */
#include "quick_search/word_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "util/parallel.h"

namespace vorlin::quick_search {
namespace {

// Below this many slots a project is prepared on one thread.
constexpr std::size_t kSlotsPerThread = 512;

// Decodes gaps stored low seven bits first, where a set top bit means more bytes follow; the first
// gap counts from 0. Bytes 05 AC 02 give gaps 5 and 44 + 2 * 128 = 300, so slots 5 and 305.
template <class Visit>
void for_each_slot(const std::vector<std::uint8_t>& deltas, const Visit& visit) {
  std::uint32_t slot = 0;
  for (std::size_t at = 0; at < deltas.size();) {
    std::uint32_t delta = 0;
    for (int shift = 0;; shift += 7) {
      const std::uint8_t byte = deltas[at++];
      delta |= std::uint32_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) break;
    }
    slot += delta;
    visit(slot);
  }
}

}  // namespace

WordIndex WordIndex::of(std::size_t count,
                        const std::function<std::string_view(std::size_t)>& content,
                        std::size_t threads) {
  // `threads` must be at least 1, as clamp needs its bounds in order. 1700 slots with 8 threads
  // make 3 parts: 0..565, 566..1132 and 1133..1699.
  const std::size_t parts = std::clamp<std::size_t>(count / kSlotsPerThread, 1, threads);
  // Each part numbers its own range of slots, so the parts' postings follow one another.
  std::vector<WordIndex> built(parts);
  util::for_each_index(parts, parts, [&](std::size_t part) {
    const std::size_t begin = count * part / parts;
    const std::size_t end = count * (part + 1) / parts;
    auto& index = built[part];
    index.slots_ = static_cast<std::uint32_t>(begin);
    for (std::size_t slot = begin; slot < end; ++slot) index.add(content(slot));
  });
  // Joined into postings allocated at their final sizes: the parts are then freed whole, and
  // leave no holes between the kept postings.
  WordIndex index;
  std::vector<std::vector<std::uint32_t>> joined_ids(parts);
  std::vector<std::size_t> sizes;
  for (std::size_t part = 0; part < parts; ++part) {
    const auto& from = built[part];
    for (std::uint32_t id = 0; id < from.starts_.size(); ++id) {
      // The same word has a different id in each part, so the joined id is remembered for the
      // second pass.
      const std::uint32_t joined = index.word_id(from.word_of(id));
      joined_ids[part].push_back(joined);
      if (joined >= sizes.size()) sizes.resize(joined + 1, 0);
      // The first gap, coded again, takes at most five bytes.
      sizes[joined] += from.postings_[id].deltas.size() + 5;
    }
  }
  for (std::size_t id = 0; id < sizes.size(); ++id) index.postings_[id].deltas.reserve(sizes[id]);
  // Parts go in ascending order because a gap is the unsigned difference from the last slot
  // already joined.
  for (std::size_t part = 0; part < parts; ++part) {
    for (std::uint32_t id = 0; id < built[part].starts_.size(); ++id) {
      index.join(index.postings_[joined_ids[part][id]], built[part].postings_[id]);
    }
    built[part] = WordIndex();
  }
  index.slots_ = static_cast<std::uint32_t>(count);
  index.words_.shrink_to_fit();
  index.starts_.shrink_to_fit();
  index.postings_.shrink_to_fit();
  return index;
}

// Leaves out the space that closes the word: in " a bc " the starts are 1 and 3, giving "a" and
// "bc". The view points into words_ and is stale once a word is added.
std::string_view WordIndex::word_of(std::uint32_t id) const {
  const std::size_t end = id + 1 < starts_.size() ? starts_[id + 1] - 1 : words_.size() - 1;
  return std::string_view(words_).substr(starts_[id], end - starts_[id]);
}

std::uint32_t WordIndex::word_id(std::string_view word) {
  const auto word_at = [&](std::uint32_t id) { return word_of(id); };
  // Keeps the table at most half full, so probing always meets a free entry and ends. Sizes are 64
  // doubled, powers of two, which the masking relies on. Growing comes before the probe, whose
  // position depends on the size.
  if ((starts_.size() + 1) * 2 > table_.size()) {
    std::vector<std::uint32_t> grown(std::max<std::size_t>(64, table_.size() * 2), 0);
    for (const std::uint32_t entry : table_) {
      if (entry == 0) continue;
      std::size_t at = std::hash<std::string_view>{}(word_at(entry - 1)) & (grown.size() - 1);
      while (grown[at] != 0) at = (at + 1) & (grown.size() - 1);
      grown[at] = entry;
    }
    table_ = std::move(grown);
  }
  std::size_t at = std::hash<std::string_view>{}(word) & (table_.size() - 1);
  for (; table_[at] != 0; at = (at + 1) & (table_.size() - 1)) {
    if (word_at(table_[at] - 1) == word) return table_[at] - 1;
  }
  const auto id = static_cast<std::uint32_t>(starts_.size());
  starts_.push_back(static_cast<std::uint32_t>(words_.size()));
  words_.append(word);
  words_.push_back(' ');
  postings_.emplace_back();
  table_[at] = id + 1;
  return id;
}

// Slots must arrive in non-decreasing order; a repeat of the last one is dropped, so a word
// occurring twice in a content counts once. The count check lets slot 0 into an empty list, whose
// `last` is also 0. A gap of 300 is written as AC 02.
void WordIndex::append(Postings& postings, std::uint32_t slot) {
  if (postings.count > 0 && postings.last == slot) return;
  std::uint32_t delta = slot - postings.last;
  while (delta >= 0x80) {
    postings.deltas.push_back(static_cast<std::uint8_t>(delta | 0x80));
    delta >>= 7;
  }
  postings.deltas.push_back(static_cast<std::uint8_t>(delta));
  postings.last = slot;
  ++postings.count;
}

// An empty content still takes a slot, and empty stretches between spaces add no word.
std::uint32_t WordIndex::add(std::string_view content) {
  const std::uint32_t slot = slots_++;
  for (std::size_t at = 0; at < content.size();) {
    const std::size_t space = std::min(content.find(' ', at), content.size());
    if (space > at) append(postings_[word_id(content.substr(at, space - at))], slot);
    at = space + 1;
  }
  return slot;
}

// Appends postings of later slots; only their first gap counts from a slot of these, the others
// are copied as they are.
void WordIndex::join(Postings& postings, const Postings& moved) {
  if (moved.count == 0) return;
  std::uint32_t first = 0;
  std::size_t at = 0;
  for (int shift = 0;; shift += 7) {
    const std::uint8_t byte = moved.deltas[at++];
    first |= std::uint32_t{byte & 0x7Fu} << shift;
    if ((byte & 0x80) == 0) break;
  }
  // Codes the first slot against the last one here: 650 after 500 becomes a gap of 150. It also
  // counts that slot, hence the `- 1` below.
  append(postings, first);
  postings.deltas.insert(postings.deltas.end(),
                         moved.deltas.begin() + static_cast<std::ptrdiff_t>(at),
                         moved.deltas.end());
  // The copied bytes bypassed append, so the last slot is carried over for later gaps to start
  // from.
  postings.last = moved.last;
  postings.count += moved.count - 1;
}

std::optional<std::vector<std::uint32_t>> WordIndex::holders(std::string_view piece,
                                                             std::size_t limit) const {
  // A piece with a space could match across two neighbours in words_ that never stood together in
  // a content.
  if (piece.empty() || piece.find(' ') != std::string_view::npos) return std::nullopt;
  std::vector<std::uint32_t> ids;
  std::size_t held = 0;
  std::uint32_t id = 0;
  for (std::size_t from = 0; from < words_.size();) {
    const void* found =
        ::memmem(words_.data() + from, words_.size() - from, piece.data(), piece.size());
    if (found == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - words_.data());
    while (id + 1 < starts_.size() && starts_[id + 1] <= at) ++id;
    ids.push_back(id);
    // A document holding two of the matching words counts twice here, so the limit bounds the
    // decoding work, not the number of distinct results.
    held += postings_[id].count;
    if (held > limit) return std::nullopt;
    // Skips the rest of the matched word, so each word is taken once however often it holds the
    // piece.
    from = id + 1 < starts_.size() ? starts_[id + 1] : words_.size();
  }
  std::vector<std::uint32_t> slots;
  if (ids.size() == 1) {
    slots.reserve(postings_[ids.front()].count);
    for_each_slot(postings_[ids.front()].deltas,
                  [&](std::uint32_t slot) { slots.push_back(slot); });
    return slots;
  }
  // Lists of several words may overlap; one bit per slot removes duplicates and restores the
  // order. With no matching word the result is an empty list, not nullopt.
  std::vector<std::uint64_t> bits((slots_ + 63) / 64, 0);
  for (const auto word : ids) {
    for_each_slot(postings_[word].deltas,
                  [&](std::uint32_t slot) { bits[slot / 64] |= std::uint64_t{1} << (slot % 64); });
  }
  for (std::size_t word = 0; word < bits.size(); ++word) {
    // Takes the lowest set bit and clears it: bits 2 and 4 in the third block give slots 130 and
    // 132.
    for (std::uint64_t rest = bits[word]; rest != 0; rest &= rest - 1) {
      slots.push_back(static_cast<std::uint32_t>(word * 64 + std::countr_zero(rest)));
    }
  }
  return slots;
}

std::size_t WordIndex::memory() const {
  std::size_t bytes = words_.capacity() + starts_.capacity() * sizeof(std::uint32_t) +
                      table_.capacity() * sizeof(std::uint32_t) +
                      postings_.capacity() * sizeof(Postings);
  for (const auto& postings : postings_) bytes += postings.deltas.capacity();
  return bytes;
}

}  // namespace vorlin::quick_search
