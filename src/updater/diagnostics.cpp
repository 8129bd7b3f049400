/*
 * Makes text fit for a terminal or log by dropping ASCII and C1 control characters, and prints
 * diagnostic lines through that filter. Other bytes pass unchanged, so the remaining UTF-8 stays
 * whole.
 */
#include "updater/diagnostics.h"

#include <cstdio>

namespace vorlin::updater {

std::string strip_control_characters(std::string_view text, bool keep_line_feeds) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' && keep_line_feeds) {
      out.push_back('\n');
      continue;
    }
    if (c < 0x20 || c == 0x7f) continue;
    // C1 controls arrive in UTF-8 as C2 80 to C2 9F.
    if (c == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) {
        ++i;
        continue;
      }
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

void write_to_stderr(std::string_view line) {
  const std::string clean = strip_control_characters(line, true);
  // The filter has also removed NUL bytes, which would otherwise end the %s early.
  std::fprintf(stderr, "[updater] %s\n", clean.c_str());
  std::fflush(stderr);
}

}  // namespace vorlin::updater
