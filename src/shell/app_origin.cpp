/*
 * Turns a request for the program's own pages into one response: the method is checked first, then
 * the address, then the asset lookup. Each path calls the responder exactly once, with plain text
 * for refusals.
 */
#include "shell/app_origin.h"

#include "assets/asset_server.h"

namespace vorlin::shell {
namespace {

UriSchemeResponse plain(std::uint16_t status, std::string text) {
  UriSchemeResponse response;
  response.status = status;
  response.content_type = "text/plain; charset=utf-8";
  response.body = std::move(text);
  return response;
}

}  // namespace

void serve_app_origin(const AppContext& context, const UriSchemeRequest& request,
                      const UriSchemeResponder& respond) {
  if (request.method != "GET" && request.method != "HEAD") {
    return respond(plain(405, "Method not allowed"));
  }
  const auto address = parse_scheme_address(request.uri);
  // An address that does not parse and one with another host get the same 404.
  if (!address || address->host != "localhost") return respond(plain(404, "Not found"));

  auto served = assets::serve_app_request(*context.assets, *context.config, address->path,
                                          context.prepared_answers);
  if (!served) return respond(plain(404, "Not found"));
  UriSchemeResponse response;
  response.content_type = std::move(served->content_type);
  // HEAD gets the same content type and policy header as GET, with the body left empty.
  if (request.method == "GET") response.body = std::move(served->body);
  if (served->content_security_policy) {
    response.headers.emplace_back("Content-Security-Policy",
                                  std::move(*served->content_security_policy));
  }
  respond(std::move(response));
}

}  // namespace vorlin::shell
