#include "shell/held_replies.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace vorlin::shell {
namespace {

UriSchemeResponse answer(std::size_t size, std::uint16_t status = 200) {
  UriSchemeResponse response;
  response.status = status;
  response.content_type = "application/json";
  response.body = std::string(size, 'x');
  response.headers.emplace_back("Access-Control-Allow-Origin", "vorlin://localhost");
  return response;
}

TEST(HeldRepliesTest, SmallAndVeryLargeAnswersPassAsTheyAre) {
  for (const std::size_t size : {HeldReplies::kHeldFrom - 1, HeldReplies::kHeldUpTo + 1}) {
    HeldReplies held;
    const auto response = held.hold_large(answer(size));
    EXPECT_EQ(response.content_type, "application/json");
    EXPECT_EQ(response.body.size(), size);
  }
  HeldReplies held;
  EXPECT_EQ(held.hold_large(answer(HeldReplies::kHeldUpTo)).content_type, kHeldReplyType);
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

    const auto body = held.redeem(response.body);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, std::string(HeldReplies::kHeldFrom, 'x'));
    EXPECT_FALSE(held.redeem(response.body).has_value());
  }
}

TEST(HeldRepliesTest, UnknownTicketsRedeemNothing) {
  HeldReplies held;
  const auto ticket = held.hold_large(answer(HeldReplies::kHeldFrom)).body;
  for (const std::string& other :
       std::vector<std::string>{"", "0", ticket.substr(1), ticket + "0"}) {
    EXPECT_FALSE(held.redeem(other).has_value()) << other;
  }
  EXPECT_TRUE(held.redeem(ticket).has_value());
}

TEST(HeldRepliesTest, AReplyNeverCollectedIsDroppedAfterItsTime) {
  auto now = std::chrono::steady_clock::time_point{};
  HeldReplies held([&now] { return now; });
  const auto stale = held.hold_large(answer(HeldReplies::kHeldFrom)).body;
  now += HeldReplies::kKeptFor;
  const auto fresh = held.hold_large(answer(HeldReplies::kHeldFrom)).body;
  now += std::chrono::seconds(1);
  EXPECT_FALSE(held.redeem(stale).has_value());
  EXPECT_TRUE(held.redeem(fresh).has_value());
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
    auto respond = hold_large_replies(
        held, request, [&sent](UriSchemeResponse response) { sent = std::move(response); });
    respond(answer(HeldReplies::kHeldFrom));
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->content_type == kHeldReplyType, held_expected) << window << " " << accept;
    EXPECT_EQ(held.redeem(sent->body).has_value(), held_expected);
  }
}

TEST(HeldRepliesTest, TicketsAreDistinctHex) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const auto ticket = new_reply_ticket();
    EXPECT_EQ(ticket.find_first_not_of("0123456789abcdef"), std::string::npos);
    seen.insert(ticket);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace vorlin::shell
