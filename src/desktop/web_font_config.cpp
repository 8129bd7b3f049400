/*
 * Keeps a generated fontconfig file for the web process and uses it only while it matches the
 * machine's font setup. The constructor's thread fingerprints the setup and compares it with the
 * one stored at the head of the file; apply() joins that thread, then either points the web
 * process at the file or schedules remake() on the main loop. A remade file serves a later start,
 * as the comparison is made only at construction. The members need no lock because the main thread
 * reads the results after the join.
 */
#include "desktop/web_font_config.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "shell/lean_font_config.h"
#include "shell/web_process_env.h"
#include "util/atomic_writer.h"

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

// Lists the families fontconfig would try for a name, in order, after applying the rules of the
// current configuration and then the defaults. Each comes with whether its binding is stronger
// than weak.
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
    // The value points into the pattern, so the name is copied before the pattern is freed on
    // return.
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
      // A font can carry several family names, and each one counts as having a font.
      for (int j = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, j, &family) == FcResultMatch;
           ++j) {
        keys.insert(shell::family_key(reinterpret_cast<const char*>(family)));
      }
    }
  }
  // Being a sorted set, this lists the same fonts in the same order on every run, which the
  // fingerprint relies on.
  return keys;
}

// The configuration files fontconfig read, with their stamps, and the families with fonts.
std::string setup_fingerprint() {
  std::vector<std::string> parts;
  if (FcChar8* base = FcConfigFilename(nullptr)) {
    parts.emplace_back(reinterpret_cast<const char*>(base));
    FcStrFree(base);
  }
  if (FcStrList* files = FcConfigGetConfigFiles(nullptr)) {
    while (FcChar8* file = FcStrListNext(files)) {
      const char* path = reinterpret_cast<const char*>(file);
      std::error_code error;
      // A file that cannot be examined does not stop the loop: the calls then return fixed error
      // values, which go into the fingerprint like any others. Once the file is readable the
      // fingerprint changes.
      const auto stamp = std::filesystem::last_write_time(path, error);
      const auto size = std::filesystem::file_size(path, error);
      parts.push_back(std::string(path) + " " + std::to_string(stamp.time_since_epoch().count()) +
                      " " + std::to_string(size));
    }
    FcStrListDone(files);
  }
  for (const std::string& family : families_with_fonts()) parts.push_back(family);
  return shell::font_setup_fingerprint(parts);
}

// Collects lookups in two rounds and lets the shell code choose the families to leave out. If
// "sans-serif" brings in a family "Foo" that has no font and is not generic, "Foo" is looked up as
// well. Names that first turn up in the second round are not followed further. Without a base file
// the result is empty and nothing is written.
std::string made_config(const std::string& fingerprint) {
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
  return shell::lean_font_config(base_file, shell::families_to_leave_out(lookups, has_font),
                                 fingerprint);
}

std::optional<std::string> read_head(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string head(512, '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than 512 bytes is cut to what was read, without padding zeros. An empty file
  // gives an empty head, a file that cannot be opened gives nothing.
  head.resize(static_cast<std::size_t>(file.gcount()));
  return head;
}

// Two seconds in, the window is up and the page has drawn its first screen.
constexpr guint kRemakeDelaySeconds = 2;

}  // namespace

WebFontConfig::WebFontConfig(std::filesystem::path target) : target_(std::move(target)) {
  for (const char* steered : {kConfigFileVariable, "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    // With fontconfig already steered by the environment no thread starts and the fingerprint
    // stays empty, so apply() leaves that setup as it is. A failed FcInit has the same effect.
    if (g_getenv(steered) != nullptr) return;
  }
  thread_ = std::thread([this] {
    if (!FcInit()) return;
    fingerprint_ = setup_fingerprint();
    const std::optional<std::string> head = read_head(target_);
    up_to_date_ = head && shell::fingerprint_of(*head) == fingerprint_;
  });
}

WebFontConfig::~WebFontConfig() {
  // The timer goes first, so that it cannot call remake() on a destroyed object; then the thread
  // is joined, because it uses the members and destroying a joinable std::thread ends the program.
  if (remake_source_ != 0) g_source_remove(remake_source_);
  if (thread_.joinable()) thread_.join();
}

void WebFontConfig::apply() {
  if (thread_.joinable()) thread_.join();
  if (up_to_date_) {
    shell::set_web_process_variable(kConfigFileVariable, target_.string());
  } else if (!fingerprint_.empty() && remake_source_ == 0) {
    // The zero check before this keeps a second call from adding another timer while one is
    // waiting.
    remake_source_ = g_timeout_add_seconds(
        kRemakeDelaySeconds,
        [](gpointer self) -> gboolean {
          static_cast<WebFontConfig*>(self)->remake();
          return G_SOURCE_REMOVE;
        },
        this);
  }
}

void WebFontConfig::remake() {
  // The timer removes itself after this call, so its id must not be left for the destructor to
  // remove again.
  remake_source_ = 0;
  // Assigning to a thread that is still joinable would end the program; apply() joined the first
  // one before it set the timer.
  thread_ = std::thread([this] {
    const std::string config = made_config(fingerprint_);
    if (config.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(target_.parent_path(), error);
    // A failed write is ignored: this run does not use the file, and a later start that finds no
    // matching fingerprint schedules the work again.
    if (!error) (void)util::write_file_atomically(target_, config);
  });
}

}  // namespace vorlin::desktop
