/*
 * Checks the making of a fontconfig file that deletes family names which have no font behind them.
 * families_to_leave_out works out from recorded lookups which names can go and how often;
 * lean_font_config writes an include of the base file and the matching delete rules. The file also
 * carries a fingerprint of the font set-up, made by font_setup_fingerprint and read back by
 * fingerprint_of.
 */
#include "shell/lean_font_config.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlin::shell {
namespace {

using Lookup = std::vector<FamilyValue>;

// The flag says whether the name is bound strongly; with false the name may be left out if it has
// no font, is not generic and is not in first place.
FamilyValue weak(const char* name) {
  return {name, false};
}
// A strong name past the first place stays in all lookups. In first place it does not protect
// later weak copies: one case has a strong Arial followed by a weak one, and Arial is still left
// out once.
FamilyValue strong(const char* name) {
  return {name, true};
}

TEST(LeanFontConfig, LeavesOutOnlyWeakNamesWithoutFontsPastTheFirstPlace) {
  struct Case {
    const char* label;
    std::vector<Lookup> lookups;
    // Maps a name to the number of deletions it needs, which is the highest count in a single
    // lookup and not the sum. Helvetica occurs twice in one lookup, once as "helvetica", and once
    // in the next, which gives 2.
    std::map<std::string, int> left_out;
  };
  // Only "DejaVu Sans" and "Nimbus Sans" have fonts here.
  const Case cases[] = {
      {"a generic family's preferences",
       {{weak("DejaVu LGC Sans"), weak("DejaVu Sans"), weak("Verdana"), strong("sans-serif"),
         weak("Arial")}},
       {{"Arial", 1}, {"Verdana", 1}}},
      {"what was asked for stays, even without a font",
       {{strong("Segoe UI"), weak("DejaVu Sans"), weak("Tahoma")}},
       {{"Tahoma", 1}}},
      {"generic names stay wherever they are",
       {{weak("Cantarell"), strong("system-ui"), weak("sans-serif"), weak("Sans")}},
       {}},
      {"a name bound strongly in one lookup stays in all",
       {{strong("emoji"), weak("Apple Color Emoji")},
        {strong("Noto Color Emoji"), strong("Apple Color Emoji"), weak("Twemoji")}},
       {{"Twemoji", 1}}},
      {"names compare without case or blanks, each counted as often as one lookup holds it",
       {{weak("Nimbus Sans"), weak("Helvetica"), weak("helvetica"), weak("NimbusSans"),
         weak("Arial")},
        {strong("Arial"), weak("Arial"), weak("Helvetica")}},
       {{"Arial", 1}, {"Helvetica", 2}}},
      {"a lookup of one value", {{strong("Verdana")}}, {}},
  };
  // Both the stored names and the ones asked about go through family_key, so "NimbusSans" finds
  // the font of "Nimbus Sans".
  const std::set<std::string> with_fonts{family_key("DejaVu Sans"), family_key("Nimbus Sans")};
  const auto has_font = [&](std::string_view name) {
    return with_fonts.contains(family_key(name));
  };
  for (const Case& c : cases) {
    EXPECT_EQ(families_to_leave_out(c.lookups, has_font), c.left_out) << c.label;
  }
}

TEST(LeanFontConfig, IncludesTheBaseThenDeletesEachOccurrencePastTheFirst) {
  // A count of 2 must come out as two identical rules, one for each occurrence, and not_first
  // keeps them off the family in first place. The name with & and angle brackets has to be
  // escaped, or the file would not be valid XML.
  const std::string config =
      lean_font_config("/etc/fonts/fonts.conf", {{"A&B <Sans>", 2}, {"Tahoma", 1}}, "0123abcd");
  EXPECT_EQ(
      config,
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
      "<!-- font set-up 0123abcd -->\n"
      "<fontconfig>\n"
      "  <include ignore_missing=\"no\">/etc/fonts/fonts.conf</include>\n"
      "  <match target=\"pattern\"><test name=\"family\" qual=\"not_first\"><string>A&amp;B "
      "&lt;Sans&gt;</string></test><edit name=\"family\" mode=\"delete\"/></match>\n"
      "  <match target=\"pattern\"><test name=\"family\" qual=\"not_first\"><string>A&amp;B "
      "&lt;Sans&gt;</string></test><edit name=\"family\" mode=\"delete\"/></match>\n"
      "  <match target=\"pattern\"><test name=\"family\" qual=\"not_first\"><string>Tahoma</string>"
      "</test><edit name=\"family\" mode=\"delete\"/></match>\n"
      "</fontconfig>\n");
}

TEST(LeanFontConfig, CarriesTheFingerprintOfTheSetUpItWasMadeFor) {
  const std::string made_for = font_setup_fingerprint({"/etc/fonts/fonts.conf", "dejavusans"});
  EXPECT_EQ(fingerprint_of(lean_font_config("/etc/fonts/fonts.conf", {{"Tahoma", 1}}, made_for)),
            made_for);
  EXPECT_EQ(fingerprint_of("<fontconfig></fontconfig>"), std::nullopt);
  // A marker with nothing between its blanks counts as no fingerprint, just like a file without
  // the marker.
  EXPECT_EQ(fingerprint_of("<!-- font set-up  -->"), std::nullopt);

  // Any change of a file's stamp, of the families or of their order makes another fingerprint.
  const std::vector<std::vector<std::string>> setups{
      {"/etc/fonts/fonts.conf 1 10", "dejavusans"},
      {"/etc/fonts/fonts.conf 2 10", "dejavusans"},
      {"/etc/fonts/fonts.conf 1 10", "dejavusans", "notosans"},
      {"dejavusans", "/etc/fonts/fonts.conf 1 10"},
      {"/etc/fonts/fonts.conf 1 10dejavusans"},
  };
  std::set<std::string> fingerprints;
  // The last set-up is the first one with its two parts run together, so a fingerprint over
  // plainly joined text would be the same for both and leave 4 entries instead of 5.
  for (const auto& parts : setups) fingerprints.insert(font_setup_fingerprint(parts));
  EXPECT_EQ(fingerprints.size(), setups.size());
}

}  // namespace
}  // namespace vorlin::shell
