/*
 * Checks the word index against a plain substring scan: for a piece without spaces, holders must
 * give the same slots, in rising order, as looking through each text in turn. The first tests
 * build an index from a list of strings, on one or more threads, and add to it. The last one goes
 * through SearchIndex, putting and removing whole documents and searching after each step. A slot
 * is the position of a text in the list, so expected slot numbers follow from the order in which
 * the texts are written.
 */
#include "quick_search/word_index.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "quick_search/search_index.h"
#include "quick_search/search_text.h"
#include "util/json.h"

namespace vorlin::quick_search {
namespace {

// Passed as the limit of holders where the test wants the full list however many slots hold the
// piece.
constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
using Slots = std::vector<std::uint32_t>;

// The slots whose content holds the piece, read the slow way.
Slots holding(const std::vector<std::string>& contents, std::string_view piece) {
  Slots slots;
  // Going upwards keeps the list sorted, and comparing it with holders therefore checks the order
  // as well as the members.
  for (std::uint32_t slot = 0; slot < contents.size(); ++slot) {
    if (contents[slot].find(piece) != std::string::npos) slots.push_back(slot);
  }
  return slots;
}

// The callback returns views into contents, not copies, so contents must stay alive and unchanged
// while the index is being built.
WordIndex index_of(const std::vector<std::string>& contents, std::size_t threads) {
  return WordIndex::of(
      contents.size(), [&](std::size_t slot) -> std::string_view { return contents[slot]; },
      threads);
}

TEST(WordIndex, HoldersAreTheContentsHoldingThePiece) {
  const std::vector<std::string> contents = {
      "alpha beta", "gamma", "", "alphabet soup alpha", "b\xc3\xa9ta beta", "a",
  };
  // The small list is built once on one thread and once on four, and both must give the same
  // answers.
  for (const std::size_t threads : {1, 4}) {
    const auto index = index_of(contents, threads);
    for (const std::string piece :
         {"a", "alp", "alpha", "et", "beta", "\xc3\xa9", "soup", "zzz", "phab", "ab"}) {
      EXPECT_EQ(index.holders(piece, kNoLimit), holding(contents, piece)) << piece;
    }
    // Pieces with spaces are the contents' business; a word held too widely too.
    EXPECT_EQ(index.holders("alpha beta", kNoLimit), std::nullopt);
    // No value means that the index can't answer, which is different from an empty list: "zzz"
    // above gives an empty list because it is held nowhere.
    EXPECT_EQ(index.holders("", kNoLimit), std::nullopt);
    // "a" is in slots 0, 1, 3, 4 and 5, five in all and over the limit of 3, so there is no
    // answer. "beta" is in exactly two slots, and a count equal to the limit is still answered.
    EXPECT_EQ(index.holders("a", 3), std::nullopt);
    EXPECT_EQ(index.holders("beta", 2), (Slots{0, 4}));
  }
}

// Prepared in parts on several threads, the slots and their words are those of one thread.
TEST(WordIndex, PartsOnThreadsJoinInSlotOrder) {
  std::vector<std::string> contents;
  for (int i = 0; i < 3000; ++i) {
    // The pieces differ in how widely they are held: "common" is in every slot, "word3" in every
    // seventh, "n2999" in one. "n29" also matches n290 to n299 and n2900 to n2999, 111 slots in
    // all.
    contents.push_back("word" + std::to_string(i % 7) + " common n" + std::to_string(i));
  }
  const auto index = index_of(contents, 8);
  EXPECT_EQ(index.slots(), contents.size());
  for (const std::string piece : {"word3", "common", "n29", "n2999"}) {
    EXPECT_EQ(index.holders(piece, kNoLimit), holding(contents, piece)) << piece;
  }
}

TEST(WordIndex, AddedSlotsAreFound) {
  std::vector<std::string> contents = {"one two", "three"};
  auto index = index_of(contents, 1);
  contents.push_back("two fourteen");
  // The list had two texts, so the added one gets slot 2, the same position as in contents.
  EXPECT_EQ(index.add(contents.back()), 2u);
  EXPECT_EQ(index.holders("two", kNoLimit), (Slots{0, 2}));
  // The piece lies inside "fourteen", so added words must be found by their middle too, not just
  // by their beginning.
  EXPECT_EQ(index.holders("ourt", kNoLimit), (Slots{2}));
}

Json load_cases() {
  std::ifstream in(std::string(VORLIN_TEST_DATA_DIR) + "/quick_search/cases.json");
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// Every piece the shared table's searches look for, in every case, is held by the documents
// whose normalised contents hold it: the words never lose a true result.
TEST(WordIndex, HoldersOfTheCaseTablesTexts) {
  const auto cases = load_cases();
  std::vector<std::string> contents;
  for (const auto& file : cases["files"]) {
    // The same two steps, normalising and then lowering the case, must come before the index and
    // the scan, because both compare bytes.
    contents.push_back(to_lower_case(normalize_cased(file["content"].get<std::string>())));
  }
  const auto index = index_of(contents, 2);
  for (const auto* list : {&cases["searches"], &cases["typed"]}) {
    for (const auto& search : *list) {
      const auto typed = search["text"].get<std::string>();
      // Each prefix stands for a search while it is being typed. It is cut by bytes, so it may end
      // inside a character of several bytes.
      for (std::size_t end = 1; end <= typed.size(); ++end) {
        const auto phrase = normalize_search_text(typed.substr(0, end), false);
        for (std::size_t at = 0; at < phrase.size();) {
          // Without a further space find gives npos, and min turns that into the end of the
          // phrase. The last piece then runs to the end, and at = space + 1 ends the loop.
          const std::size_t space = std::min(phrase.find(' ', at), phrase.size());
          const auto piece = phrase.substr(at, space - at);
          // Two spaces in a row would give an empty piece, for which holders has no answer to
          // compare.
          if (!piece.empty()) {
            EXPECT_EQ(index.holders(piece, kNoLimit), holding(contents, piece)) << piece;
          }
          at = space + 1;
        }
      }
    }
  }
}

IndexedDocument document(const std::string& path, const std::string& content) {
  documents::MarkdownFileEntry entry;
  entry.path = path;
  entry.name = path;
  entry.dir = ".";
  entry.content = content;
  return index_document(std::move(entry));
}

std::vector<std::string> found(SearchIndex& index, const std::string& text) {
  std::vector<std::string> paths;
  for (const auto& hit : index.search(text, {}, 2)) paths.push_back(hit.document->entry.path);
  return paths;
}

// Changed, added and removed documents are found by their new words only, also once the old
// words left behind are many and the words are gathered again.
TEST(WordIndex, SearchFollowsChangedAddedAndRemovedDocuments) {
  using Paths = std::vector<std::string>;
  std::vector<IndexedDocument> documents;
  for (int i = 0; i < 40; ++i) {
    documents.push_back(document("d" + std::to_string(i) + ".md", "filler text"));
  }
  documents.push_back(document("x.md", "zebra crossing"));
  SearchIndex index(std::move(documents));
  EXPECT_EQ(found(index, "zebra"), Paths{"x.md"});

  // A put with a known path replaces that document, so its old word must stop matching at once.
  index.put(document("x.md", "yak shaving"));
  EXPECT_EQ(found(index, "zebra"), Paths{});
  EXPECT_EQ(found(index, "shav"), Paths{"x.md"});

  index.put(document("new.md", "zebra again"));
  EXPECT_EQ(found(index, "zebra"), Paths{"new.md"});
  index.remove("new.md");
  EXPECT_EQ(found(index, "zebra"), Paths{});

  for (int round = 0; round < 300; ++round) {
    // The 300 rounds overwrite the 40 filler documents again and again. Rounds 259 and 299 both
    // leave 19 when divided by 40, so d19.md ends with "round299" and "round259" is gone.
    index.put(document("d" + std::to_string(round % 40) + ".md", "round" + std::to_string(round)));
  }
  EXPECT_EQ(found(index, "round299"), Paths{"d19.md"});
  EXPECT_EQ(found(index, "round259"), Paths{});
  EXPECT_EQ(found(index, "filler"), Paths{});
  // x.md was not touched by the rounds and must still be found after them.
  EXPECT_EQ(found(index, "yak"), Paths{"x.md"});
}

}  // namespace
}  // namespace vorlin::quick_search
