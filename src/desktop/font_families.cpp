/*
 * Decides whether a family is installed by comparing two fontconfig matches, because a match
 * normally yields some substitute font even for an unknown name.
 */
#include "desktop/font_families.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>
#include <string>

namespace vorlin::desktop {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The index counts towards equality because one collection file can hold several fonts.
struct MatchedFont {
  std::string file;
  int index = 0;
  bool operator==(const MatchedFont&) const = default;
};

std::optional<MatchedFont> matched_font(const std::string& family) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // FcFontMatch expects the configuration's substitutions and then the defaults to have been
  // applied to the pattern.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern font(FcFontMatch(nullptr, pattern.get(), &result));
  if (!font) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  // The file name belongs to the font pattern, so it is copied before that is destroyed.
  MatchedFont matched{reinterpret_cast<const char*>(file)};
  FcPatternGetInteger(font.get(), FC_INDEX, 0, &matched.index);
  return matched;
}

}  // namespace

bool fontconfig_has_family(std::string_view family) {
  // Matched on the first call and kept for the life of the process, so later font changes do not
  // alter this reference.
  static const std::optional<MatchedFont> missing = matched_font("vorlin-no-such-family");
  const std::optional<MatchedFont> matched = matched_font(std::string(family));
  // When in doubt the family stays.
  return !matched || !missing || *matched != *missing;
}

}  // namespace vorlin::desktop
