#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "assets/asset_server.h"

namespace vorlin::assets {

// The keys of the files the start page asks first, each once: "/index.html", the scripts and
// style sheets it names, then the scripts and style sheets those scripts name (an entry's
// imports and its preload list).
std::vector<std::string> first_request_keys(const EmbeddedTable& table);

// Answers prepared before their request. Each is handed out once and then freed; a key asked
// before its answer is ready is served the usual way, and its answer is dropped when it comes.
class PreparedAnswers {
 public:
  explicit PreparedAnswers(std::vector<std::string> keys);

  // Whether the key is still awaited and not yet asked for: only then is its answer worth making.
  bool wanted(std::string_view key) const;
  void put(ServedAsset answer);
  // nullopt when the answer is not ready, was handed out already or was never to be prepared.
  std::optional<ServedAsset> take(std::string_view key);

 private:
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> pending_;
  std::map<std::string, ServedAsset, std::less<>> ready_;
};

// Prepares the start page's first answers on a thread of its own; destruction waits for it.
class EarlyAnswers {
 public:
  EarlyAnswers(const EmbeddedTable& table, const config::AppConfig& config);
  EarlyAnswers(const EarlyAnswers&) = delete;
  EarlyAnswers& operator=(const EarlyAnswers&) = delete;

  PreparedAnswers& answers() { return answers_; }

 private:
  EarlyAnswers(const EmbeddedTable& table, const config::AppConfig& config,
               std::vector<std::string> keys);

  PreparedAnswers answers_;
  std::jthread thread_;  // after answers_: joined before they go
};

// Prepares each wanted key's answer in order and puts it into answers.
void prepare_answers(const EmbeddedTable& table, const config::AppConfig& config,
                     const std::vector<std::string>& keys, PreparedAnswers& answers);

}  // namespace vorlin::assets
