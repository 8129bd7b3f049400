#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlin::shell {

// The user's font configuration turns a generic family such as sans-serif into a list of about a
// hundred family names, of which a machine has a handful. WebKit's font matching walks that whole
// list once for each face and size of text it meets, and the first layout of the window spent
// most of its time there. The web processes get a configuration that is the user's own followed
// by rules that take the names no font here has out of such lists: every lookup still finds the
// fonts it found before, in the same order.

// One family value of a pattern after the configuration ran: its name and whether it binds
// strongly (a name asked for, or added as the same as one) or weakly (a preference or a default).
struct FamilyValue {
  std::string name;
  bool strong = false;
};

// Generic names are never left out: they stand for what was asked for.
bool is_generic_family(std::string_view name);

// Family names compare as fontconfig compares them: without regard to case or blanks.
std::string family_key(std::string_view name);

// The names to leave out, each with the most times it occurs past the first place of one lookup:
// names the lookups hold that `has_font` does not know, never a generic name, never the first
// value (what the lookup asked for) and never a name some lookup holds strongly past its first
// place, since the strong names bound which fonts a lookup accepts.
std::map<std::string, int> families_to_leave_out(
    const std::vector<std::vector<FamilyValue>>& lookups,
    const std::function<bool(std::string_view)>& has_font);

// The configuration: `base` (the file fontconfig would read), then a rule per occurrence that
// deletes the name wherever it is not the first value. It carries the fingerprint of the font
// set-up it was made for.
std::string lean_font_config(std::string_view base, const std::map<std::string, int>& left_out,
                             std::string_view fingerprint);

// What the names left out depend on, as a short text: the configuration's files and their stamps,
// and the families that have fonts. Making the configuration takes a few hundred lookups, and
// doing that at each start slowed the start down more than the configuration sped it up.
std::string font_setup_fingerprint(const std::vector<std::string>& parts);

// The fingerprint a configuration made above carries; nullopt for any other text.
std::optional<std::string> fingerprint_of(std::string_view config);

}  // namespace vorlin::shell
