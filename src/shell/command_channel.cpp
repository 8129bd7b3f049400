/*
 * Takes a page's command request from its URI to its answer. `handle` decodes the name, turns away
 * a wrong method or an unusable body, and works out whether the call comes from the application's
 * own page. Names starting with `plugin:` then pass through the permission table to a built-in
 * handler; the rest need the main window and go to the dispatcher. A reply may come after `handle`
 * has returned, so the reply callbacks hold their own copy of the responder.
 */
#include "shell/command_channel.h"

#include <exception>

#include "util/byte_size.h"
#include "util/json_limits.h"
#include "util/json_writer.h"
#include "util/percent.h"

namespace vorlin::shell {
namespace {

UriSchemeResponse answer(const Reply& reply) {
  if (reply) return channel_response(200, *reply);
  return channel_response(rejection_status(reply.error()), reply.error());
}

}  // namespace

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

std::string command_not_allowed(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

bool is_app_page(std::string_view page_uri) {
  const auto address = parse_scheme_address(page_uri);
  return address && address->scheme == "vorlin" && address->host == "localhost" &&
         page_uri.starts_with(std::string(kAppOrigin) + "/");
}

std::uint16_t rejection_status(const Rejection& rejection) {
  if (rejection.is_object()) {
    const auto status = rejection.find("status");
    if (status != rejection.end() && status->is_number_integer()) {
      const auto value = status->get<std::int64_t>();
      // A status outside 400 to 599 becomes 500, so a rejection holding 200 cannot reach the page
      // as a success. The range is tested before narrowing to 16 bits, where 65936 would wrap to
      // 400.
      if (value >= 400 && value <= 599) return static_cast<std::uint16_t>(value);
    }
    return 500;
  }
  return 400;
}

UriSchemeResponse channel_response(std::uint16_t status, const OrderedJson& body) {
  // Texts from files may hold broken UTF-8; the page gets U+FFFD rather than no answer.
  return channel_text_response(status, util::write_json(body));
}

UriSchemeResponse channel_text_response(std::uint16_t status, std::string body) {
  UriSchemeResponse response;
  response.status = status;
  response.content_type = "application/json";
  response.body = std::move(body);
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(kAppOrigin));
  return response;
}

void CommandChannel::handle(UriSchemeRequest request, const UriSchemeResponder& respond) {
  const auto address = parse_scheme_address(request.uri);
  std::string raw_name = address ? address->path : request.path;
  if (!raw_name.empty() && raw_name.front() == '/') raw_name.erase(0, 1);
  // Decoding comes before the `plugin:` test below, so `plugin%3Ax` is routed as `plugin:x`. A
  // name that does not decode is used as it was sent.
  const std::string name = util::percent_decode(raw_name).value_or(raw_name);

  if (request.method != "POST") {
    return respond(channel_response(405, Json("Command " + name + " must be sent with POST")));
  }

  const auto refuse_body = [&](const std::string& why) {
    respond(channel_response(400, Json("invalid args for command `" + name + "`: " + why)));
  };
  // An empty body stands for a call without arguments, and a body of exactly the limit still
  // passes.
  Json args = Json::object();
  if (request.body.size() > max_body_bytes_) {
    return refuse_body("the body is larger than " + util::byte_size_text(max_body_bytes_));
  }
  if (!request.body.empty()) {
    auto parsed = util::parse_json_limited(request.body);
    if (!parsed) {
      return refuse_body(parsed.error().too_deep ? "the body " + parsed.error().description
                                                 : "the body is not JSON");
    }
    args = std::move(*parsed);
  }

  // A request without an origin can still count as local through its page address, but an origin
  // that is present must be the application's.
  const config::CommandCaller caller{request.window_label,
                                     address && address->host == "localhost" &&
                                         is_app_page(request.page_uri) &&
                                         (!request.origin || *request.origin == kAppOrigin)};
  if (name.starts_with("plugin:")) {
    return call_builtin(name, args, caller, respond);
  }
  if (caller.window_label != "main" || !caller.local) {
    return respond(channel_response(
        403, Json("Command " + name + " refused: only the main window's own page may call it")));
  }

  Invocation invocation{name, std::move(args), [respond](Reply reply) { respond(answer(reply)); },
                        [respond](TextReply reply) {
                          if (!reply) return respond(answer(std::unexpected(reply.error())));
                          respond(channel_text_response(200, std::move(*reply)));
                        }};
  // False means the dispatcher has not answered, so the 404 here is the call's one answer.
  if (!dispatcher_.dispatch_command(invocation)) {
    respond(channel_response(404, Json(command_not_found(name))));
  }
}

void CommandChannel::call_builtin(const std::string& name, const Json& args,
                                  const config::CommandCaller& caller,
                                  const UriSchemeResponder& respond) {
  switch (permissions_.check(name, caller)) {
    case config::BuiltinAccess::unknown:
      return respond(channel_response(404, Json(command_not_found(name))));
    case config::BuiltinAccess::refused:
      return respond(channel_response(403, Json(command_not_allowed(name))));
    case config::BuiltinAccess::granted:
      break;
  }
  // Permissions and handlers are looked up separately: a name can be granted and still have no
  // handler, which gives 501 rather than 404.
  const BuiltinHandler* handler = builtins_.find(name);
  if (handler == nullptr) {
    return respond(
        channel_response(501, Json("Command " + name + " is not available in this version")));
  }
  try {
    (*handler)(args, [respond](Reply reply) { respond(answer(reply)); });
  } catch (const std::exception& failure) {
    respond(
        channel_response(500, command_error_to_invoke_error(command_error(500, failure.what()))));
  }
}

}  // namespace vorlin::shell
