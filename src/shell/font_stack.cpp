/*
 * Filters a CSS font stack down to the families that can be drawn. `entries` cuts the text into
 * views of the caller's string, and `stack_at_hand` joins the kept ones with ", ", quotes
 * included. With no named family at hand, `"Segoe UI", sans-serif` becomes `sans-serif`; a stack
 * of named families alone becomes empty.
 */
#include "shell/font_stack.h"

#include <algorithm>
#include <array>
#include <vector>

namespace vorlin::shell {
namespace {

constexpr std::array<std::string_view, 13> kGenericFamilies{
    "serif",         "sans-serif",   "monospace",  "cursive", "fantasy", "system-ui", "ui-serif",
    "ui-sans-serif", "ui-monospace", "ui-rounded", "math",    "emoji",   "fangsong"};

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\n");
  return text.substr(first, last - first + 1);
}

// The stack's entries as written, split at the commas outside quotes.
std::vector<std::string_view> entries(std::string_view stack) {
  std::vector<std::string_view> out;
  char quote = 0;
  std::size_t start = 0;
  // The loop runs one step past the end and reads a comma there, so the last entry is stored by
  // the same branch as the others.
  for (std::size_t i = 0; i <= stack.size(); ++i) {
    const char c = i < stack.size() ? stack[i] : ',';
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ',') {
      if (const auto entry = trimmed(stack.substr(start, i - start)); !entry.empty()) {
        out.push_back(entry);
      }
      start = i + 1;
    }
  }
  return out;
}

std::string_view unquoted(std::string_view entry) {
  // The length test keeps a lone quote character from being taken as both the opening and the
  // closing one.
  if (entry.size() >= 2 && (entry.front() == '"' || entry.front() == '\'') &&
      entry.back() == entry.front()) {
    return entry.substr(1, entry.size() - 2);
  }
  return entry;
}

bool is_generic(std::string_view entry) {
  return std::ranges::any_of(kGenericFamilies,
                             [entry](std::string_view generic) { return entry == generic; });
}

}  // namespace

std::string stack_at_hand(std::string_view stack, const FamilyAtHand& at_hand) {
  std::string kept;
  for (const std::string_view entry : entries(stack)) {
    // The generic test sees the entry with its quotes, so `"serif"` in quotes is looked up as a
    // named family.
    if (!is_generic(entry) && !at_hand(unquoted(entry))) continue;
    if (!kept.empty()) kept += ", ";
    kept += entry;
  }
  return kept;
}

}  // namespace vorlin::shell
