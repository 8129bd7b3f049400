/*
 * Works out which font names the lookups can do without and writes a fontconfig file that deletes
 * them. families_to_leave_out returns each missing name with a count, and lean_font_config turns
 * the counts into rules placed after an include of the base file. The fingerprint travels inside
 * that text as an XML comment, so fingerprint_of can read it back for comparison with a fresh one.
 * Nothing here touches files or keeps state between calls.
 */
#include "shell/lean_font_config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "util/fnv_hash.h"

namespace vorlin::shell {
namespace {

constexpr std::array<std::string_view, 17> kGenericFamilies{"serif",
                                                            "sans-serif",
                                                            "monospace",
                                                            "cursive",
                                                            "fantasy",
                                                            "system-ui",
                                                            "ui-serif",
                                                            "ui-sans-serif",
                                                            "ui-monospace",
                                                            "ui-rounded",
                                                            "math",
                                                            "emoji",
                                                            "fangsong",
                                                            "sans",
                                                            "mono",
                                                            "-webkit-system-font",
                                                            "-webkit-system-ui"};

// One pass over the input, so the ampersand of an escape just written is never escaped itself.
void append_escaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
}

// Writer and reader share these two markers; a fingerprint holding the end marker would be read
// back cut short.
constexpr std::string_view kFingerprintStart = "<!-- font set-up ";
constexpr std::string_view kFingerprintEnd = " -->";

}  // namespace

std::string font_setup_fingerprint(const std::vector<std::string>& parts) {
  // Over the parts and their ends, and a version of the rules above.
  util::Fnv1a hash;
  // Change this text whenever the rules written for the same parts change, or configurations made
  // earlier would still match by fingerprint.
  hash.add("lean-1");
  for (const std::string& part : parts) hash.add_part(part);
  return hash.hex();
}

std::optional<std::string> fingerprint_of(std::string_view config) {
  const std::size_t start = config.find(kFingerprintStart);
  if (start == std::string_view::npos) return std::nullopt;
  const std::size_t from = start + kFingerprintStart.size();
  const std::size_t end = config.find(kFingerprintEnd, from);
  // An unclosed or an empty fingerprint counts as none.
  if (end == std::string_view::npos || end == from) return std::nullopt;
  return std::string(config.substr(from, end - from));
}

std::string family_key(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (const char c : name) {
    if (c == ' ') continue;
    // tolower is undefined for negative values other than EOF, and a plain char can be negative,
    // hence the cast.
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

bool is_generic_family(std::string_view name) {
  const std::string key = family_key(name);
  return std::ranges::any_of(
      kGenericFamilies, [&key](std::string_view generic) { return key == family_key(generic); });
}

std::map<std::string, int> families_to_leave_out(
    const std::vector<std::vector<FamilyValue>>& lookups,
    const std::function<bool(std::string_view)>& has_font) {
  std::map<std::string, std::string> spelling;  // by key, as first met
  std::map<std::string, int> most;              // by key
  std::set<std::string> kept;
  for (const auto& values : lookups) {
    // Counts for this lookup alone. Across lookups the largest count is kept, not the sum, since
    // the rules run afresh on each lookup: Foo twice in one and once in another gives 2.
    std::map<std::string, int> here;
    for (std::size_t i = 1; i < values.size(); ++i) {
      const FamilyValue& value = values[i];
      const std::string key = family_key(value.name);
      if (key.empty() || is_generic_family(value.name) || has_font(value.name)) continue;
      if (value.strong) {
        // A strong name is only noted here and filtered out at the end, because a later lookup may
        // hold strongly what an earlier one held weakly.
        kept.insert(key);
        continue;
      }
      spelling.try_emplace(key, value.name);
      ++here[key];
    }
    for (const auto& [key, count] : here) {
      int& known = most[key];
      known = std::max(known, count);
    }
  }
  std::map<std::string, int> left_out;
  for (const auto& [key, count] : most) {
    // at() cannot miss: a key enters most only after spelling has it.
    if (!kept.contains(key)) left_out.emplace(spelling.at(key), count);
  }
  return left_out;
}

std::string lean_font_config(std::string_view base, const std::map<std::string, int>& left_out,
                             std::string_view fingerprint) {
  std::string out =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n";
  out += kFingerprintStart;
  out += fingerprint;
  out += kFingerprintEnd;
  out +=
      "\n"
      "<fontconfig>\n"
      "  <include ignore_missing=\"no\">";
  append_escaped(out, base);
  out += "</include>\n";
  for (const auto& [name, count] : left_out) {
    // Each delete takes out one matching value, so a count of 2 needs two identical rules.
    for (int i = 0; i < count; ++i) {
      out += R"(  <match target="pattern"><test name="family" qual="not_first"><string>)";
      append_escaped(out, name);
      out += "</string></test><edit name=\"family\" mode=\"delete\"/></match>\n";
    }
  }
  out += "</fontconfig>\n";
  return out;
}

}  // namespace vorlin::shell
