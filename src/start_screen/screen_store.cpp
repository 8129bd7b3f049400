/*
 * Stores a single screen as a JSON object of five strings and reads it back. Each write replaces
 * the one before, and read() treats an absent, malformed or incomplete file alike, as no screen.
 */
#include "start_screen/screen_store.h"

#include <system_error>

#include "documents/markdown_document.h"
#include "util/atomic_writer.h"
#include "util/json.h"
#include "util/json_limits.h"

namespace vorlin::start_screen {

std::optional<KeptScreen> ScreenStore::read() const {
  const auto text = documents::read_document_text(file_);
  if (!text) return std::nullopt;
  const auto parsed = util::parse_json_limited(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& json = *parsed;
  KeptScreen screen;
  // The names must match those in write(). One missing or non-string field rejects the whole
  // screen, so a caller never gets a half-filled one.
  for (auto [name, field] : {std::pair{"key", &screen.key},
                             {"projectId", &screen.project_id},
                             {"path", &screen.document_path},
                             {"fingerprint", &screen.fingerprint},
                             {"html", &screen.html}}) {
    const auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    *field = it->get<std::string>();
  }
  return screen;
}

bool ScreenStore::write(const KeptScreen& screen) const {
  const OrderedJson json = {{"key", screen.key},
                            {"projectId", screen.project_id},
                            {"path", screen.document_path},
                            {"fingerprint", screen.fingerprint},
                            {"html", screen.html}};
  std::error_code error;
  std::filesystem::create_directories(file_.parent_path(), error);
  if (error) return false;
  // With the replace handler, invalid UTF-8 becomes U+FFFD where the default would throw. Such a
  // field then reads back different from what was passed in.
  return util::write_file_atomically(
             file_, json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace))
      .has_value();
}

}  // namespace vorlin::start_screen
