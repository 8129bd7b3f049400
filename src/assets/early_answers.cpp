/*
 * Foresees which embedded files a browser asks for right after the start page and has their
 * answers built on a background thread. first_request_keys scans the unpacked page, then the
 * scripts it names, for path-like text that matches keys of the table. That list fills the pending
 * set of PreparedAnswers and also serves as the worker's list of jobs. prepare_answers moves keys
 * from pending to ready, and take hands a ready answer to whoever serves the request. One mutex
 * guards both containers, so worker and request may reach the same key in either order.
 */
#include "assets/early_answers.h"

#include <pthread.h>

#include <algorithm>

namespace vorlin::assets {
namespace {

constexpr std::string_view kStartPage = "/index.html";

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '/';
}

std::string_view folder_of(std::string_view key) {
  // Keeps the slash: "/assets/a.js" gives "/assets/". Without a slash rfind returns npos, and npos
  // + 1 wraps to 0, which gives an empty folder.
  return key.substr(0, key.rfind('/') + 1);
}

// The table key a name written in the holder's text stands for: an absolute path, one relative to
// the holder's folder, or one relative to the origin's root (as in Vite's preload list).
std::optional<std::string> key_for(const EmbeddedTable& table, std::string_view holder,
                                   std::string_view name) {
  if (name.starts_with('/')) {
    if (find_file(table, name) != nullptr) return std::string(name);
    return std::nullopt;
  }
  if (name.starts_with("./")) name.remove_prefix(2);
  // The holder's folder is tried before the root: in "/assets/index.js" the name "assets/b.js" is
  // looked up as "/assets/assets/b.js" and then as "/assets/b.js".
  for (std::string candidate :
       {std::string(folder_of(holder)) + std::string(name), "/" + std::string(name)}) {
    if (find_file(table, candidate) != nullptr) return candidate;
  }
  return std::nullopt;
}

// Appends every file of the table that the text names by a path ending in ".js" or ".css".
void add_named_files(const EmbeddedTable& table, std::string_view holder, std::string_view text,
                     std::vector<std::string>& keys) {
  // Each dot is tried as the start of the extension: in "chunk.min.js" the first gives ".min" and
  // is passed over, the second gives ".js", and the walk back then collects the whole name.
  for (std::size_t dot = text.find('.'); dot != std::string_view::npos;
       dot = text.find('.', dot + 1)) {
    std::size_t end = dot + 1;
    while (end < text.size() && text[end] >= 'a' && text[end] <= 'z') ++end;
    const std::string_view extension = text.substr(dot, end - dot);
    if (extension != ".js" && extension != ".css") continue;
    // The path goes on after the extension, as in "a.js.map", so it names another file.
    if (end < text.size() && is_name_char(text[end])) continue;
    std::size_t start = dot;
    while (start > 0 && is_name_char(text[start - 1])) --start;
    if (start == dot) continue;
    if (auto key = key_for(table, holder, text.substr(start, end - start))) {
      // Keeps the order of first mention, which is also the order of preparation, and lists a file
      // once even when several scripts import it.
      if (std::find(keys.begin(), keys.end(), *key) == keys.end()) keys.push_back(std::move(*key));
    }
  }
}

}  // namespace

std::vector<std::string> first_request_keys(const EmbeddedTable& table) {
  std::vector<std::string> keys;
  const std::optional<std::string> page = get_file(table, kStartPage);
  if (!page) return keys;
  keys.emplace_back(kStartPage);
  add_named_files(table, kStartPage, *page, keys);
  // Fixed before the loop, which appends to keys: scripts found inside scripts are listed but not
  // scanned in turn. The loop starts at 1 because the page itself sits at 0.
  const std::size_t named_by_page = keys.size();
  for (std::size_t i = 1; i < named_by_page; ++i) {
    if (!keys[i].ends_with(".js")) continue;
    // A copy, since add_named_files may reallocate keys while it still reads the holder's name.
    const std::string script_key = keys[i];
    if (const std::optional<std::string> script = get_file(table, script_key)) {
      add_named_files(table, script_key, *script, keys);
    }
  }
  return keys;
}

PreparedAnswers::PreparedAnswers(std::vector<std::string> keys)
    : pending_(std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end())) {}

bool PreparedAnswers::wanted(std::string_view key) const {
  const std::lock_guard lock(mutex_);
  return pending_.contains(key);
}

void PreparedAnswers::put(ServedAsset answer) {
  const std::lock_guard lock(mutex_);
  const auto it = pending_.find(answer.key);
  // No longer pending means that take was asked first or that the key was never listed; either way
  // nobody would fetch the answer.
  if (it == pending_.end()) return;
  pending_.erase(it);
  std::string key = answer.key;
  ready_.insert_or_assign(std::move(key), std::move(answer));
}

std::optional<ServedAsset> PreparedAnswers::take(std::string_view key) {
  const std::lock_guard lock(mutex_);
  if (const auto it = ready_.find(key); it != ready_.end()) {
    ServedAsset answer = std::move(it->second);
    ready_.erase(it);
    return answer;
  }
  // Asked before it was ready: the caller serves it now, and the late answer is not kept.
  if (const auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
  return std::nullopt;
}

void prepare_answers(const EmbeddedTable& table, const config::AppConfig& config,
                     const std::vector<std::string>& keys, PreparedAnswers& answers) {
  for (const std::string& key : keys) {
    // Spares the work for a key already asked for. put checks again under the lock, since a
    // request may come while answer_file runs.
    if (!answers.wanted(key)) continue;
    const EmbeddedFile* file = find_file(table, key);
    if (file == nullptr) continue;
    if (std::optional<ServedAsset> answer = answer_file(table, config, *file)) {
      answers.put(std::move(*answer));
    }
  }
}

EarlyAnswers::EarlyAnswers(const EmbeddedTable& table, const config::AppConfig& config)
    : EarlyAnswers(table, config, first_request_keys(table)) {}

// answers_ copies keys before the lambda takes the original, an order set by the member
// declarations. The thread holds table and config by reference, so both must outlive this object.
EarlyAnswers::EarlyAnswers(const EmbeddedTable& table, const config::AppConfig& config,
                           std::vector<std::string> keys)
    : answers_(keys), thread_([this, &table, &config, keys = std::move(keys)] {
        // Linux takes at most 15 characters for a thread name; this one has 14.
        pthread_setname_np(pthread_self(), "vorlin-answers");
        prepare_answers(table, config, keys, answers_);
      }) {}

}  // namespace vorlin::assets
