/*
 * Orders two versions by the first difference found: the three numbers, then the pre-release
 * texts, identifier by identifier between the dots. A zero from one step sends the comparison on
 * to the next.
 */
#include "updater/version_order.h"

#include <string_view>

namespace vorlin::updater {
namespace {

bool all_digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

int compare_identifier(std::string_view a, std::string_view b) {
  const bool a_number = all_digits(a);
  const bool b_number = all_digits(b);
  // Digits are compared as text, so a long number cannot overflow an integer: 2 is below 10
  // because it is shorter.
  if (a_number && b_number) {
    // No leading zeros: the longer number is the larger one.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  // A number ranks below an identifier with other characters: 1 comes before alpha.
  if (a_number != b_number) return a_number ? -1 : 1;
  const int order = a.compare(b);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

int compare_pre_release(std::string_view a, std::string_view b) {
  // A version without a pre-release part ranks above one with it.
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  for (;;) {
    const auto a_dot = a.find('.');
    const auto b_dot = b.find('.');
    if (const int order = compare_identifier(a.substr(0, a_dot), b.substr(0, b_dot))) return order;
    const bool a_done = a_dot == std::string_view::npos;
    const bool b_done = b_dot == std::string_view::npos;
    // All shared identifiers were equal, so the text that ends first is lower: alpha comes before
    // alpha.1.
    if (a_done || b_done) return a_done == b_done ? 0 : (a_done ? -1 : 1);
    a.remove_prefix(a_dot + 1);
    b.remove_prefix(b_dot + 1);
  }
}

}  // namespace

int compare_versions(const config::SemanticVersion& a, const config::SemanticVersion& b) {
  for (const auto& [x, y] :
       {std::pair{a.major, b.major}, std::pair{a.minor, b.minor}, std::pair{a.patch, b.patch}}) {
    if (x != y) return x < y ? -1 : 1;
  }
  return compare_pre_release(a.pre_release, b.pre_release);
}

}  // namespace vorlin::updater
