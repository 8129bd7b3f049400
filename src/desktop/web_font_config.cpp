#include "desktop/web_font_config.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "shell/atomic_writer.h"
#include "shell/lean_font_config.h"
#include "shell/web_process_env.h"

namespace vorlin::desktop {
namespace {

constexpr const char* kConfigFileVariable = "FONTCONFIG_FILE";

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The lookups of the generic families and of a family no one has, which brings the defaults.
constexpr const char* kProbes[] = {"sans-serif",
                                   "serif",
                                   "monospace",
                                   "system-ui",
                                   "cursive",
                                   "fantasy",
                                   "emoji",
                                   "math",
                                   "ui-sans-serif",
                                   "ui-serif",
                                   "ui-monospace",
                                   "ui-rounded",
                                   "vorlin-no-such-family"};

std::vector<shell::FamilyValue> looked_up(const char* family) {
  std::vector<shell::FamilyValue> values;
  Pattern pattern(FcPatternCreate());
  if (!pattern) return values;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcValue value;
  FcValueBinding binding = FcValueBindingWeak;
  for (int i = 0;
       FcPatternGetWithBinding(pattern.get(), FC_FAMILY, i, &value, &binding) == FcResultMatch;
       ++i) {
    if (value.type != FcTypeString) continue;
    values.push_back({reinterpret_cast<const char*>(value.u.s), binding != FcValueBindingWeak});
  }
  return values;
}

std::set<std::string> families_with_fonts() {
  std::set<std::string> keys;
  for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, set);
    if (fonts == nullptr) continue;
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* family = nullptr;
      for (int j = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, j, &family) == FcResultMatch;
           ++j) {
        keys.insert(shell::family_key(reinterpret_cast<const char*>(family)));
      }
    }
  }
  return keys;
}

std::string made_config() {
  if (!FcInit()) return {};
  FcChar8* base = FcConfigFilename(nullptr);
  if (base == nullptr) return {};
  const std::string base_file(reinterpret_cast<const char*>(base));
  FcStrFree(base);

  const std::set<std::string> with_fonts = families_with_fonts();
  const auto has_font = [&](std::string_view name) {
    return with_fonts.contains(shell::family_key(name));
  };
  std::vector<std::vector<shell::FamilyValue>> lookups;
  std::set<std::string> names;
  for (const char* probe : kProbes) {
    lookups.push_back(looked_up(probe));
    for (const auto& value : lookups.back()) {
      if (!has_font(value.name) && !shell::is_generic_family(value.name)) names.insert(value.name);
    }
  }
  // Asked for by name, such a family stays first; the names it brings along must also be safe to
  // drop.
  for (const std::string& name : names) lookups.push_back(looked_up(name.c_str()));
  const auto left_out = shell::families_to_leave_out(lookups, has_font);
  if (left_out.empty()) return {};
  return shell::lean_font_config(base_file, left_out);
}

}  // namespace

WebFontConfig::WebFontConfig(std::filesystem::path target) : target_(std::move(target)) {
  for (const char* steered : {kConfigFileVariable, "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    if (g_getenv(steered) != nullptr) return;
  }
  thread_ = std::thread([this] {
    const std::string config = made_config();
    if (config.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(target_.parent_path(), error);
    if (error) return;
    written_ = shell::write_file_atomically(target_, config).has_value();
  });
}

WebFontConfig::~WebFontConfig() {
  if (thread_.joinable()) thread_.join();
}

void WebFontConfig::apply() {
  if (thread_.joinable()) thread_.join();
  if (written_) shell::set_web_process_variable(kConfigFileVariable, target_.string());
}

}  // namespace vorlin::desktop
