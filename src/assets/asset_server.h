#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assets/embedded_table.h"
#include "config/app_config.h"

namespace vorlin::assets {

struct ServedAsset {
  std::string key;  // the table entry that answered, "/index.html" for every unknown address
  std::string body;
  std::string content_type;
  std::optional<std::string> content_security_policy;  // for text/html answers
};

class PreparedAnswers;

// Answers a request on the application origin. request_path is the URL's path, still
// percent-encoded, without query or fragment ("/", "/assets/index-1a2b.js"). Unknown or malformed
// paths fall back to index.html; nullopt only when even index.html is missing.
// A prepared answer for the resolved key is handed out instead of being made again.
std::optional<ServedAsset> serve_app_request(const EmbeddedTable& table,
                                             const config::AppConfig& config,
                                             std::string_view request_path,
                                             PreparedAnswers* prepared = nullptr);

// The answer for one entry of the table; nullopt when its stream is damaged.
std::optional<ServedAsset> answer_file(const EmbeddedTable& table, const config::AppConfig& config,
                                       const EmbeddedFile& file);

}  // namespace vorlin::assets
