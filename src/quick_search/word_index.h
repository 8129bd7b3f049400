#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::quick_search {

// The words of the documents' normalised contents (the texts between their single spaces), each
// with the documents that hold it. A text without spaces stands in a content exactly when it
// stands in one of its words, and a project has far fewer distinct words than bytes, so the
// words are searched instead of the contents.
//
// Documents are numbered by slot, in the order they are added; a slot's words cannot be taken
// back, so a changed document is added again under a new slot and the old one is left unused.
class WordIndex {
 public:
  WordIndex() = default;
  // Slots 0..count-1 with `content(slot)`, prepared on `threads` threads.
  static WordIndex of(std::size_t count,
                      const std::function<std::string_view(std::size_t)>& content,
                      std::size_t threads);

  // Adds the next slot; returns it.
  std::uint32_t add(std::string_view content);
  std::size_t slots() const { return slots_; }

  // The slots whose content holds `piece` (non-empty, no spaces), in increasing order; none when
  // its words hold more than `limit` documents between them, for which reading the contents,
  // which then hold it early, is the quicker way.
  std::optional<std::vector<std::uint32_t>> holders(std::string_view piece,
                                                    std::size_t limit) const;

  // Bytes held, roughly.
  std::size_t memory() const;

 private:
  struct Postings {
    std::vector<std::uint8_t> deltas;  // slot gaps, 7 bits a byte
    std::uint32_t last = 0;
    std::uint32_t count = 0;
  };
  std::uint32_t word_id(std::string_view word);
  void append(Postings& postings, std::uint32_t slot);
  std::string_view word_of(std::uint32_t id) const;
  void join(Postings& postings, const Postings& moved);

  std::string words_ = " ";            // " word word ... ", each word once
  std::vector<std::uint32_t> starts_;  // where each word begins in words_
  std::vector<Postings> postings_;     // by word
  std::vector<std::uint32_t> table_;   // open addressing: word id + 1, 0 free
  std::uint32_t slots_ = 0;
};

}  // namespace vorlin::quick_search
