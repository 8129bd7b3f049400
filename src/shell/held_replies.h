#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "shell/uri_scheme.h"

namespace vorlin::shell {

// The content type of an answer whose body is a ticket for the reply held here.
inline constexpr std::string_view kHeldReplyType = "application/vnd.vorlin.held-reply";

// One piece of a held reply: a view into the held bytes, which it keeps alive. It ends on a
// character's boundary.
struct HeldPiece {
  std::shared_ptr<const std::string> body;
  std::size_t offset = 0;
  std::size_t length = 0;

  const char* data() const { return body->data() + offset; }
  std::size_t end() const { return offset + length; }
  bool last() const { return end() == body->size(); }
};

// Large command replies, held for the page to collect in pieces. A scheme answer reaches the
// page a few kilobytes per main-loop turn; the answer carries the status, the headers and a ticket
// instead, and only its holder can redeem it, each piece once and in order.
class HeldReplies {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::size_t kHeldFrom = std::size_t{64} * 1024;
  // A piece lands in the page as one task: small enough to leave room for the frames around it.
  static constexpr std::size_t kPieceSize = std::size_t{1024} * 1024;
  // A reply the page never collected (it went away meanwhile) is dropped after this.
  static constexpr std::chrono::seconds kKeptFor{60};

  explicit HeldReplies(Clock clock = std::chrono::steady_clock::now) : clock_(std::move(clock)) {}

  // The answer itself when its body is small, else the same answer with a ticket for its body.
  UriSchemeResponse hold_large(UriSchemeResponse response);

  // The piece that starts at offset, which must be where the last piece taken ended; the reply is
  // let go with its last piece. Nothing for a ticket unknown, expired or fully redeemed, or for
  // any other offset.
  std::optional<HeldPiece> redeem(std::string_view ticket, std::size_t offset);

 private:
  struct Held {
    std::shared_ptr<const std::string> body;
    std::size_t taken = 0;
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
