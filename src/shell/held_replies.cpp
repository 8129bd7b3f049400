#include "shell/held_replies.h"

#include <array>
#include <random>

namespace vorlin::shell {

std::string new_reply_ticket() {
  thread_local std::random_device source;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string ticket;
  ticket.reserve(32);
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = source();
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) ticket.push_back(kDigits[bits & 0xf]);
  }
  return ticket;
}

UriSchemeResponder hold_large_replies(HeldReplies& held, const UriSchemeRequest& request,
                                      UriSchemeResponder respond) {
  if (request.window_label != "main" || request.accept.find(kHeldReplyType) == std::string::npos) {
    return respond;
  }
  return [&held, respond = std::move(respond)](UriSchemeResponse response) {
    respond(held.hold_large(std::move(response)));
  };
}

UriSchemeResponse HeldReplies::hold_large(UriSchemeResponse response) {
  const auto size = response.body.size();
  if (size < kHeldFrom || size > kHeldUpTo) return response;
  std::string ticket = new_reply_ticket();
  const auto now = clock_();
  {
    std::lock_guard lock(mutex_);
    drop_expired(now);
    held_.emplace(ticket, Held{std::move(response.body), now});
  }
  response.body = std::move(ticket);
  response.content_type = std::string(kHeldReplyType);
  return response;
}

std::optional<std::string> HeldReplies::redeem(std::string_view ticket) {
  std::lock_guard lock(mutex_);
  drop_expired(clock_());
  const auto found = held_.find(ticket);
  if (found == held_.end()) return std::nullopt;
  std::string body = std::move(found->second.body);
  held_.erase(found);
  return body;
}

void HeldReplies::drop_expired(std::chrono::steady_clock::time_point now) {
  std::erase_if(held_, [now](const auto& entry) { return now - entry.second.since > kKeptFor; });
}

}  // namespace vorlin::shell
