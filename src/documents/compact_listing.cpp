/*
 * Writes a document listing as JSON that holds each distinct folder and time once and refers to
 * them by index. A first pass checks the entries and fills both tables and the index arrays; the
 * files are then written from those arrays. No text is built until that pass ends, so a single
 * unfit entry can still send the whole listing to to_json_text.
 */
#include "documents/compact_listing.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "util/json_writer.h"
#include "util/relative_path.h"

namespace vorlin::documents {
namespace {

// Where each distinct text is first met, in order.
class TextTable {
 public:
  std::size_t index_of(const std::string& text) {
    // The size before the insertion is the next index: "a", "b", "a" give 0, 1, 0.
    const auto [found, added] = indexes_.try_emplace(text, texts_.size());
    if (added) texts_.push_back(text);
    return found->second;
  }
  OrderedJson to_json() const { return OrderedJson(texts_); }

 private:
  // The keys view the caller's strings, which must outlive the table. Views into texts_ would not
  // do, as short strings move when the vector grows.
  std::unordered_map<std::string_view, std::size_t> indexes_;
  std::vector<std::string> texts_;
};

bool joins_to_path(const MarkdownFileEntry& entry) {
  if (entry.content) return false;
  return entry.path == (entry.dir == "." ? entry.name : util::join_relative(entry.dir, entry.name));
}

}  // namespace

std::string to_compact_json_text(const std::vector<MarkdownFileEntry>& entries) {
  TextTable dirs;
  TextTable times;
  std::vector<std::size_t> dir_of(entries.size());
  std::vector<std::size_t> time_of(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!joins_to_path(entries[i])) return to_json_text(entries);
    dir_of[i] = dirs.index_of(entries[i].dir);
    time_of[i] = times.index_of(entries[i].last_modified);
  }
  std::string text = "{\"dirs\":";
  text += util::write_json(dirs.to_json());
  text += ",\"times\":";
  text += util::write_json(times.to_json());
  text += ",\"files\":";
  text += util::write_json_array(entries.size(), [&](util::JsonRecordWriter& out, std::size_t i) {
    out.start_object();
    out.key("d");
    out.number(dir_of[i]);
    out.key("n");
    out.text(entries[i].name);
    out.key("s");
    out.number(entries[i].size);
    out.key("t");
    out.number(time_of[i]);
    out.end_object();
  });
  text += '}';
  return text;
}

}  // namespace vorlin::documents
