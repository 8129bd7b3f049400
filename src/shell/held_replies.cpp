/*
 * Swaps a large reply body for a ticket and hands the bytes out in pieces when the ticket is
 * redeemed. `hold_large` and `redeem` share the map under one mutex, and both clear expired
 * entries first, so no timer is needed.
 */
#include "shell/held_replies.h"

#include <algorithm>
#include <random>

namespace vorlin::shell {

std::string new_reply_ticket() {
  thread_local std::random_device source;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string ticket;
  ticket.reserve(32);
  for (int word = 0; word < 4; ++word) {
    std::uint32_t bits = source();
    // Four 32-bit words give eight digits each, 32 characters in all, lowest four bits first.
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) ticket.push_back(kDigits[bits & 0xf]);
  }
  return ticket;
}

UriSchemeResponder hold_large_replies(HeldReplies& held, const UriSchemeRequest& request,
                                      UriSchemeResponder respond) {
  if (request.window_label != "main" || request.accept.find(kHeldReplyType) == std::string::npos) {
    return respond;
  }
  // The store is captured by reference, so it must outlive the returned responder.
  return [&held, respond = std::move(respond)](UriSchemeResponse response) {
    respond(held.hold_large(std::move(response)));
  };
}

namespace {

// Up to a piece's size, ending before a character's continuation bytes (at most three), so that
// each piece is text of its own.
std::size_t piece_length(std::string_view body, std::size_t offset) {
  std::size_t end = std::min(body.size(), offset + HeldReplies::kPieceSize);
  const auto continues = [&body](std::size_t at) {
    return (static_cast<unsigned char>(body[at]) & 0xc0) == 0x80;
  };
  // If the cut falls on the third byte of a three-byte character, `end` steps back two, and the
  // next piece starts with that character's first byte. A piece keeps at least one byte, so
  // collecting moves on even in broken UTF-8.
  for (int back = 0; back < 3 && end < body.size() && end > offset + 1 && continues(end); ++back) {
    --end;
  }
  return end - offset;
}

}  // namespace

UriSchemeResponse HeldReplies::hold_large(UriSchemeResponse response) {
  if (response.body.size() < kHeldFrom) return response;
  std::string ticket = new_reply_ticket();
  const auto now = clock_();
  {
    std::lock_guard lock(mutex_);
    drop_expired(now);
    held_.emplace(ticket,
                  Held{std::make_shared<const std::string>(std::move(response.body)), 0, now});
  }
  response.body = std::move(ticket);
  response.content_type = std::string(kHeldReplyType);
  return response;
}

std::optional<HeldPiece> HeldReplies::redeem(std::string_view ticket, std::size_t offset) {
  std::lock_guard lock(mutex_);
  drop_expired(clock_());
  const auto found = held_.find(ticket);
  // A wrong offset leaves the entry untouched, so the right one can still be asked for.
  if (found == held_.end() || offset != found->second.taken) return std::nullopt;
  Held& held = found->second;
  HeldPiece piece{held.body, offset, piece_length(*held.body, offset)};
  held.taken += piece.length;
  // `held` dangles after this erase; `piece` stays valid because it shares ownership of the body.
  if (held.taken == held.body->size()) held_.erase(found);
  return piece;
}

void HeldReplies::drop_expired(std::chrono::steady_clock::time_point now) {
  // The caller must hold the mutex. Age counts from when the reply was stored, and redeeming a
  // piece does not renew it.
  std::erase_if(held_, [now](const auto& entry) { return now - entry.second.since > kKeptFor; });
}

}  // namespace vorlin::shell
