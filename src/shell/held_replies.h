#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shell/uri_scheme.h"

namespace vorlin::shell {

// The content type of an answer whose body is a ticket for the reply held here.
inline constexpr std::string_view kHeldReplyType = "application/vnd.vorlin.held-reply";

// Large command replies, held for the page to collect in one message. A scheme answer reaches the
// page a few kilobytes per main-loop turn; the answer carries the status, the headers and a ticket
// instead, and only its holder can redeem it, once.
class HeldReplies {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::size_t kHeldFrom = std::size_t{64} * 1024;
  // One message lands in the page as one long task (about 45 ms a megabyte here), while the
  // scheme's paced stream spreads a larger answer over the frames: above this it streams.
  static constexpr std::size_t kHeldUpTo = std::size_t{4} * 1024 * 1024;
  // A reply the page never collected (it went away meanwhile) is dropped after this.
  static constexpr std::chrono::seconds kKeptFor{60};

  explicit HeldReplies(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

  // The answer itself when its body is small or very large, else the same answer with a ticket for
  // its body.
  UriSchemeResponse hold_large(UriSchemeResponse response);

  // The body the ticket stands for; nothing for a ticket unknown, expired or already redeemed.
  std::optional<std::string> redeem(std::string_view ticket);

 private:
  struct Held {
    std::string body;
    std::chrono::steady_clock::time_point since;
  };

  void drop_expired(std::chrono::steady_clock::time_point now);

  Clock clock_;
  std::mutex mutex_;
  std::map<std::string, Held, std::less<>> held_;
};

// The responder itself, or one that holds the large answers of the request: only for the main
// window's calls that accept a held reply (only its bridge can redeem one).
UriSchemeResponder hold_large_replies(HeldReplies& held, const UriSchemeRequest& request,
                                      UriSchemeResponder respond);

// A fresh unguessable ticket: 128 random bits as hexadecimal.
std::string new_reply_ticket();

}  // namespace vorlin::shell
