/*
 * Decodes UTF-8 a character at a time and builds on that to classify, fold and normalise text for
 * searching. A byte that starts no readable sequence decodes as U+FFFD with length one, so
 * scanning loops move on through damaged text. Normalising without case lower-cases first and then
 * collapses separators to single spaces. The only lasting state is a word table built on first use
 * and one ICU case map per thread.
 */
#include "quick_search/search_text.h"

#include <unicode/ucasemap.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace vorlin::quick_search {
namespace {

struct CaseMapCloser {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// Letters, numbers and "_" as a case-insensitive class matches them: any character whose
// folding is that of a member.
const std::vector<bool>& folded_word_table() {
  // Only folded values are marked, so a character must be folded before it is looked up. U+0345, a
  // combining mark, counts as a word character this way because it folds to the letter iota. The
  // build asks is_word_character with `folded` false, which never comes back to this table while
  // it is being initialised.
  static const std::vector<bool> table = [] {
    std::vector<bool> folds(0x110000, false);
    for (char32_t c = 0; c < 0x110000; ++c) {
      if (is_word_character(c, false)) folds[fold_case(c)] = true;
    }
    return folds;
  }();
  return table;
}

}  // namespace

// `at` must be below the text's size, as the first byte is read without a check.
char32_t decode_at(std::string_view text, std::size_t at, std::size_t& length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  const std::size_t left = text.size() - at;
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  // The bound is tested before the byte is read, so a sequence cut off by the end of the text is
  // not read past it.
  const auto continuation = [&](std::size_t i) { return i < left && (byte(i) & 0xC0) == 0x80; };
  // 0xC0 and 0xC1 are left out because they could only encode ASCII in two bytes. For C3 A9, 3
  // shifted by six is 0xC0, and with 0x29 that makes 0xE9.
  if (lead >= 0xC2 && lead < 0xE0 && continuation(1)) {
    length = 2;
    return (char32_t(lead & 0x1F) << 6) | (byte(1) & 0x3F);
  }
  if (lead >= 0xE0 && lead < 0xF0 && continuation(1) && continuation(2)) {
    length = 3;
    return (char32_t(lead & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
  }
  if (lead >= 0xF0 && lead < 0xF5 && continuation(1) && continuation(2) && continuation(3)) {
    length = 4;
    return (char32_t(lead & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) |
           (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
  }
  // Taking one byte keeps what follows readable: C3 41 decodes as U+FFFD and then 'A'.
  length = 1;
  return 0xFFFD;
}

// Needs `at` above zero, or the subtraction wraps. It goes back at most four bytes, the longest
// UTF-8 sequence, so a long run of stray continuation bytes cannot drag it further.
std::size_t previous_start(std::string_view text, std::size_t at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
    --start;
  }
  return start;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// These are the characters JavaScript's \s matches. That includes the byte order mark U+FEFF but
// not U+0085 or the zero-width space U+200B.
bool is_script_space(char32_t c) {
  if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The apostrophe is absent, so "don't" stays one term. The underscore splits "snake_case" in two
// here, although is_word_character counts it as part of a word.
bool is_search_punctuation(char32_t c) {
  switch (c) {
    case '`':
    case '*':
    case '_':
    case '#':
    case '[':
    case ']':
    case '(':
    case ')':
    case '{':
    case '}':
    case '<':
    case '>':
    case ':':
    case ';':
    case ',':
    case '.':
    case '!':
    case '?':
    case '/':
    case '\\':
    case '+':
    case '=':
    case '|':
    case '"':
    case '-':
      return true;
    default:
      return false;
  }
}

// This is simple folding, one character to one: the sharp s stays itself and does not become "ss".
char32_t fold_case(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

bool is_word_character(char32_t c, bool folded) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  if (folded) return c < 0x110000 && folded_word_table()[fold_case(c)];
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

namespace {

// Runs of characters that `separates` picks become one space; the ends are trimmed.
template <class Separates>
std::string collapse_runs(std::string_view text, const Separates& separates) {
  std::string out;
  out.reserve(text.size());
  // A separator is only noted here and written once a kept character follows, which trims the end;
  // the check for an empty result trims the start. Normalising " a, - b. " thus gives "a b".
  bool pending = false;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    const char32_t c = byte < 0x80 ? byte : decode_at(text, at, length);
    if (separates(c)) {
      pending = true;
    } else {
      if (pending && !out.empty()) out.push_back(' ');
      pending = false;
      // Copies the source bytes rather than encoding `c` again, so malformed bytes pass through
      // unchanged.
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

}  // namespace

std::string collapse_white_space(std::string_view text) {
  return collapse_runs(text, is_script_space);
}

std::string normalize_cased(std::string_view text) {
  return collapse_runs(text,
                       [](char32_t c) { return is_script_space(c) || is_search_punctuation(c); });
}

std::string to_lower_case(std::string_view text) {
  if (is_ascii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    }
    return out;
  }
  thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, CaseMapCloser> opened(ucasemap_open("", 0, &status));
    if (U_FAILURE(status)) throw std::runtime_error("Cannot open the case map");
    return opened;
  }();
  // Lower-casing seldom changes a text's length; a text that grows is written again at its size.
  std::string out(text.size(), '\0');
  for (;;) {
    // The status is reset on each round because ICU functions return at once when handed a
    // failure.
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        ucasemap_utf8ToLower(map.get(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                             static_cast<int32_t>(text.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(written), '\0');
      continue;
    }
    // A result that fills the buffer exactly sets a not-terminated warning, which U_FAILURE does
    // not count as an error.
    if (U_FAILURE(status)) throw std::runtime_error("Cannot lower-case a text");
    out.resize(static_cast<std::size_t>(written));
    // The index keeps the folded texts of a whole project: no slack is held with them.
    out.shrink_to_fit();
    return out;
  }
}

std::string normalize_search_text(std::string_view text, bool case_sensitive) {
  if (case_sensitive) return normalize_cased(text);
  return normalize_cased(to_lower_case(text));
}

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Counts first bytes only: a four-byte character is a surrogate pair in UTF-16 and adds two, so
// "a" followed by an emoji gives three.
std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// A negative index gives 0 and one past the end gives the text's size. Take a two-byte letter, a
// four-byte emoji and "x": index 3 gives byte 6, while index 2 falls inside the pair and gives
// byte 2.
std::size_t byte_offset_of_utf16(std::string_view text, std::ptrdiff_t index) {
  if (index <= 0) return 0;
  std::ptrdiff_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    decode_at(text, at, length);
    const std::ptrdiff_t width = length == 4 ? 2 : 1;
    // An index inside a surrogate pair moves back to the pair's start.
    if (units + width > index) return at;
    units += width;
    at += length;
  }
  return text.size();
}

}  // namespace vorlin::quick_search
