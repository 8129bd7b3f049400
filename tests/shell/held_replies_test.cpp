/*
 * Exercises the store that holds back large replies and gives them out in pieces. hold_large swaps
 * a large body for a ticket and marks the response with kHeldReplyType; redeem then takes the
 * ticket and an offset and returns the next piece, until the last piece releases the reply. The
 * tests cover the size threshold, cuts at character boundaries, refused offsets and tickets,
 * expiry, and the choice of requests that hold_large_replies makes.
 */
#include "shell/held_replies.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace vorlin::shell {
namespace {

constexpr std::size_t kPiece = HeldReplies::kPieceSize;

// A body whose every position tells where it is, so a piece from the wrong place shows.
std::string body_of(std::size_t size) {
  std::string body(size, '\0');
  // The step of 7 shares no factor with 26, so a run of 26 letters has no repeats, and i / 251
  // shifts the pattern by one letter every 251 bytes. Index 0 gives 'a', index 1 gives 'h', and
  // index 251 gives (1757 + 1) % 26 = 16, which is 'q'.
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return body;
}

UriSchemeResponse answer(std::size_t size, std::uint16_t status = 200) {
  UriSchemeResponse response;
  response.status = status;
  response.content_type = "application/json";
  response.body = body_of(size);
  // One header besides the content type, so a test can see that holding back the body leaves the
  // headers alone.
  response.headers.emplace_back("Access-Control-Allow-Origin", "vorlin://localhost");
  return response;
}

std::string text_of(const HeldPiece& piece) {
  // Copies exactly length bytes, without relying on a null byte at the end of the piece.
  return {piece.data(), piece.length};
}

TEST(HeldRepliesTest, OnlySmallAnswersPassAsTheyAre) {
  // The threshold itself is already held: kHeldFrom - 1 bytes pass with their body, kHeldFrom
  // bytes do not.
  for (const std::size_t size : {std::size_t{0}, HeldReplies::kHeldFrom - 1}) {
    HeldReplies held;
    const auto response = held.hold_large(answer(size));
    EXPECT_EQ(response.content_type, "application/json");
    EXPECT_EQ(response.body, body_of(size));
  }
  for (const std::size_t size : {HeldReplies::kHeldFrom, 15 * kPiece}) {
    HeldReplies held;
    EXPECT_EQ(held.hold_large(answer(size)).content_type, kHeldReplyType) << size;
  }
}

TEST(HeldRepliesTest, ALargeAnswerKeepsItsStatusAndHeadersAndIsRedeemedOnce) {
  for (const std::uint16_t status : std::initializer_list<std::uint16_t>{200, 404, 500}) {
    HeldReplies held;
    const auto response = held.hold_large(answer(HeldReplies::kHeldFrom, status));
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.content_type, kHeldReplyType);
    ASSERT_EQ(response.headers.size(), 1u);
    EXPECT_EQ(response.headers[0].second, "vorlin://localhost");
    EXPECT_EQ(response.body.size(), 32u);

    // The body is now the ticket of 32 characters. A reply of kHeldFrom bytes fits in one piece,
    // so its first piece is also its last and uses the ticket up.
    const auto piece = held.redeem(response.body, 0);
    ASSERT_TRUE(piece.has_value());
    EXPECT_EQ(text_of(*piece), body_of(HeldReplies::kHeldFrom));
    EXPECT_TRUE(piece->last());
    EXPECT_FALSE(held.redeem(response.body, 0).has_value());
  }
}

TEST(HeldRepliesTest, PiecesTakenInOrderJoinIntoTheReplyAndOutliveIt) {
  // The sizes give a reply at the threshold, one of exactly one piece, one a single byte longer,
  // and one of two full pieces with 123 bytes left over.
  for (const std::size_t size : {HeldReplies::kHeldFrom, kPiece, kPiece + 1, 2 * kPiece + 123}) {
    HeldReplies held;
    const auto ticket = held.hold_large(answer(size)).body;
    // The pieces are read only after the store has let the reply go, so each one has to keep its
    // bytes alive by itself.
    std::vector<HeldPiece> pieces;
    std::size_t offset = 0;
    while (offset < size) {
      auto piece = held.redeem(ticket, offset);
      ASSERT_TRUE(piece.has_value()) << size << " at " << offset;
      EXPECT_EQ(piece->offset, offset);
      EXPECT_GT(piece->length, 0u);
      EXPECT_LE(piece->length, kPiece);
      offset += piece->length;
      EXPECT_EQ(piece->last(), offset == size);
      pieces.push_back(std::move(*piece));
    }
    // The division rounds up, so kPiece + 1 bytes make 2 pieces. The body is ASCII, so no piece is
    // shortened to spare a character.
    EXPECT_EQ(pieces.size(), (size + kPiece - 1) / kPiece) << size;
    // The last piece let the reply go: nothing more is served, at any offset.
    for (const std::size_t after : {std::size_t{0}, size, size - 1}) {
      EXPECT_FALSE(held.redeem(ticket, after).has_value()) << size << " at " << after;
    }
    std::string joined;
    for (const auto& piece : pieces) joined += text_of(piece);
    EXPECT_EQ(joined, body_of(size));
  }
}

TEST(HeldRepliesTest, APieceEndsBeforeACharacterThatItsSizeWouldCut) {
  struct Case {
    const char* name;
    std::string character;
    std::size_t starts_before_cut;  // bytes of the character before the piece's size
  };
  for (const auto& [name, character, before] : {
           Case{"ASCII at the cut", "a", 0},
           Case{"two bytes cut after one", "\xc3\xa9", 1},
           Case{"two bytes ending at the cut", "\xc3\xa9", 2},
           Case{"three bytes cut after two", "\xe6\x96\x87", 2},
           Case{"four bytes cut after one", "\xf0\x9f\x97\x82", 1},
           Case{"four bytes cut after three", "\xf0\x9f\x97\x82", 3},
       }) {
    UriSchemeResponse response = answer(0);
    // Places the character so that its first `before` bytes fall inside the first kPiece bytes.
    // With three bytes and a `before` of 2, the third byte lies just past the cut. The 100 bytes
    // at the end make sure that a second piece follows.
    response.body = std::string(kPiece - before, 'x') + character + std::string(100, 'y');
    HeldReplies held;
    const auto ticket = held.hold_large(response).body;
    const auto first = held.redeem(ticket, 0);
    ASSERT_TRUE(first.has_value()) << name;
    // Only a cut inside the character shortens the piece. With `before` at 0 the character starts
    // at the cut, and with `before` equal to its size it ends there, so the piece stays full; four
    // bytes with a `before` of 3 give kPiece - 3.
    const std::size_t expected =
        before == character.size() || before == 0 ? kPiece : kPiece - before;
    EXPECT_EQ(first->length, expected) << name;
    // The next offset has to come from the piece itself, since a shortened piece ends before
    // kPiece.
    const auto second = held.redeem(ticket, first->end());
    ASSERT_TRUE(second.has_value()) << name;
    EXPECT_EQ(text_of(*first) + text_of(*second), response.body) << name;
    EXPECT_TRUE(second->last()) << name;
  }
}

TEST(HeldRepliesTest, OnlyTheOffsetWhereTheLastPieceEndedIsServed) {
  struct Case {
    const char* name;
    std::size_t taken;  // pieces redeemed before
    std::size_t asked;
  };
  // Three pieces, starting at 0, kPiece and 2 * kPiece; the last one holds 123 bytes.
  const std::size_t size = 2 * kPiece + 123;
  for (const auto& [name, taken, asked] : {
           Case{"a piece redeemed twice", 1, 0},
           Case{"the next piece skipped", 0, kPiece},
           Case{"inside a piece", 0, 1},
           Case{"inside the next piece", 1, kPiece + 1},
           Case{"at the end", 1, size},
           Case{"past the end", 2, size + 1},
       }) {
    HeldReplies held;
    const auto ticket = held.hold_large(answer(size)).body;
    for (std::size_t i = 0; i < taken; ++i) ASSERT_TRUE(held.redeem(ticket, i * kPiece)) << name;
    EXPECT_FALSE(held.redeem(ticket, asked).has_value()) << name;
    // A refused offset leaves the reply to its holder.
    const auto next = held.redeem(ticket, taken * kPiece);
    ASSERT_TRUE(next.has_value()) << name;
    // substr stops at the end of the body, so after two taken pieces this compares only the last
    // 123 bytes.
    EXPECT_EQ(text_of(*next), body_of(size).substr(taken * kPiece, kPiece)) << name;
  }
}

TEST(HeldRepliesTest, UnknownTicketsRedeemNothing) {
  HeldReplies held;
  const auto ticket = held.hold_large(answer(HeldReplies::kHeldFrom)).body;
  // Two of these are near misses of the real ticket, one character short and one too long. The
  // real ticket still works afterwards, so failed tries do not use it up.
  for (const std::string& other :
       std::vector<std::string>{"", "0", ticket.substr(1), ticket + "0"}) {
    EXPECT_FALSE(held.redeem(other, 0).has_value()) << other;
  }
  EXPECT_TRUE(held.redeem(ticket, 0).has_value());
}

TEST(HeldRepliesTest, AReplyNotFullyCollectedIsDroppedAfterItsTime) {
  auto now = std::chrono::steady_clock::time_point{};
  // The store reads the time through this callback, which refers to `now`, so the test moves time
  // forward by assignment instead of waiting. `now` is declared first and thus outlives the store.
  HeldReplies held([&now] { return now; });
  const auto never = held.hold_large(answer(HeldReplies::kHeldFrom)).body;
  const auto begun = held.hold_large(answer(2 * kPiece)).body;
  ASSERT_TRUE(held.redeem(begun, 0).has_value());
  // The two older replies end up one second past kKeptFor, while `fresh` is one second old. Having
  // given out its first piece does not save `begun` from being dropped.
  now += HeldReplies::kKeptFor;
  const auto fresh = held.hold_large(answer(HeldReplies::kHeldFrom)).body;
  now += std::chrono::seconds(1);
  EXPECT_FALSE(held.redeem(never, 0).has_value());
  EXPECT_FALSE(held.redeem(begun, kPiece).has_value());
  EXPECT_TRUE(held.redeem(fresh, 0).has_value());
}

TEST(HeldRepliesTest, OnlyTheMainWindowsCallsThatAcceptAHeldReplyGetOne) {
  struct Case {
    std::string window;
    std::string accept;
    bool held;
  };
  const std::string both = std::string(kHeldReplyType) + ", application/json";
  for (const auto& [window, accept, held_expected] :
       {Case{"main", both, true}, Case{"main", "application/json", false}, Case{"main", "", false},
        Case{"other", both, false}, Case{"", both, false}}) {
    HeldReplies held;
    UriSchemeRequest request;
    request.window_label = window;
    request.accept = accept;
    std::optional<UriSchemeResponse> sent;
    // The returned responder passes its response on to this lambda before the call returns, so
    // `sent` can be read straight after it.
    auto respond = hold_large_replies(
        held, request, [&sent](UriSchemeResponse response) { sent = std::move(response); });
    respond(answer(HeldReplies::kHeldFrom));
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->content_type == kHeldReplyType, held_expected) << window << " " << accept;
    // Where nothing was held, the body is the full answer and not a ticket, so redeeming it must
    // give nothing.
    EXPECT_EQ(held.redeem(sent->body, 0).has_value(), held_expected);
  }
}

TEST(HeldRepliesTest, TicketsAreDistinctHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const auto ticket = new_reply_ticket();
    EXPECT_EQ(ticket.find_first_not_of("0123456789abcdef"), std::string::npos);
    seen.insert(ticket);
  }
  // The set drops duplicates, so a single repeated ticket would make it smaller than the number of
  // draws.
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace vorlin::shell
