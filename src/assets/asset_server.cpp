/*
 * Turns a request path into a complete answer from the embedded files. The path is first resolved
 * to a table entry; a prepared answer for that entry's key is used if there is one, otherwise the
 * file is unpacked, typed and, for HTML, given its policy.
 */
#include "assets/asset_server.h"

#include "assets/content_type.h"
#include "assets/early_answers.h"
#include "assets/page_policy.h"
#include "util/percent.h"

namespace vorlin::assets {
namespace {

const EmbeddedFile* resolve(const EmbeddedTable& table, std::string_view request_path) {
  // Removes one slash only: "/docs/" is looked up as "/docs", and "/" becomes empty and ends up as
  // index.html.
  if (request_path.ends_with('/')) request_path.remove_suffix(1);
  // A malformed escape names no file: it falls through to the host page like an unknown name.
  if (const std::optional<std::string> decoded = util::percent_decode(request_path)) {
    std::string_view path = *decoded;
    if (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty()) path = "index.html";
    std::string key(1, '/');
    key += path;
    // The exact name wins. "/my%20page" tries "/my page", then "/my page.html", then "/my
    // page/index.html".
    for (const std::string& candidate : {key, key + ".html", key + "/index.html"}) {
      if (const EmbeddedFile* file = find_file(table, candidate)) return file;
    }
  }
  return find_file(table, "/index.html");
}

}  // namespace

std::optional<ServedAsset> serve_app_request(const EmbeddedTable& table,
                                             const config::AppConfig& config,
                                             std::string_view request_path,
                                             PreparedAnswers* prepared) {
  const EmbeddedFile* file = resolve(table, request_path);
  if (file == nullptr) return std::nullopt;
  if (prepared != nullptr) {
    // Asked by the resolved key, not the address, so every address that falls back shares the
    // answer for "/index.html".
    if (std::optional<ServedAsset> answer = prepared->take(file->key)) return answer;
  }
  return answer_file(table, config, *file);
}

std::optional<ServedAsset> answer_file(const EmbeddedTable& table, const config::AppConfig& config,
                                       const EmbeddedFile& file) {
  std::optional<std::string> body = decompress_file(file);
  if (!body) return std::nullopt;

  ServedAsset served;
  served.key = std::string(file.key);
  served.content_type = std::string(content_type_for(file.key, *body));
  // Every HTML answer gets the policy, also a file of unknown extension that is served as HTML.
  if (served.content_type == "text/html") {
    served.content_security_policy = page_content_security_policy(table, config, file.key, *body);
  }
  // Moved last, because the type and the policy are both worked out from the body.
  served.body = std::move(*body);
  return served;
}

}  // namespace vorlin::assets
