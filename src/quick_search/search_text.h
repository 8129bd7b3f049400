#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlin::quick_search {

// The web UI's text rules, on UTF-8: its white space is the script's \s, its lower-casing the
// script's locale-independent toLowerCase, its case-insensitive comparison the simple case
// folding of a Unicode regular expression, its positions UTF-16 code units.

// One code point of valid UTF-8 at `at`; `length` gets its byte count. Invalid bytes read as
// U+FFFD one at a time.
char32_t decode_at(std::string_view text, std::size_t at, std::size_t& length);
// The start of the code point that ends right before `at` (at > 0).
std::size_t previous_start(std::string_view text, std::size_t at);
void append_utf8(std::string& out, char32_t code_point);

bool is_script_space(char32_t code_point);
bool is_search_punctuation(char32_t code_point);

// Simple case folding, as a case-insensitive Unicode pattern compares characters.
char32_t fold_case(char32_t code_point);
// A letter, a number or "_"; with `folded`, as a case-insensitive pattern's class sees it.
bool is_word_character(char32_t code_point, bool folded);

// White space runs to one space, trimmed.
std::string collapse_white_space(std::string_view text);
// Every run of white space and search punctuation to one space, trimmed; case kept.
std::string normalize_cased(std::string_view text);
std::string to_lower_case(std::string_view text);
// normalizeSearchText: lower-cased unless case-sensitive, then normalised.
std::string normalize_search_text(std::string_view text, bool case_sensitive);

bool is_ascii(std::string_view text);
// UTF-16 code units of the text.
std::size_t utf16_length(std::string_view text);
// The byte offset of a UTF-16 index, moved back to the start of a character it would split,
// clipped to the text.
std::size_t byte_offset_of_utf16(std::string_view text, std::ptrdiff_t index);

}  // namespace vorlin::quick_search
