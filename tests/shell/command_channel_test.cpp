/*
 * Sends requests to the command channel as a page would and checks the status, headers and JSON
 * text that come back. A request passes the checks on its method, its sender and its body, and
 * then reaches either a command through the dispatcher or one of the built-in event commands. The
 * fixture wires the real dispatcher, worker pool and permission table to a fake app handle. Tests
 * of refusals also look at the unsaved-changes flag, which shows whether the command ran in spite
 * of the refusal.
 */
#include "shell/command_channel.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/fake_app_handle.h"
#include "support/one_answer.h"
#include "updater/unsaved_changes_commands.h"
#include "updater/update_state.h"

namespace vorlin::shell {
namespace {

// Builds a call that passes every check on the sender. Tests of refusals start from it and change
// what they are about, so that the change alone explains the answer. The name must already be
// percent-encoded, as it goes into the address and the path unchanged.
UriSchemeRequest page_call(std::string encoded_name, std::string body) {
  UriSchemeRequest request;
  request.method = "POST";
  request.uri = "ipc://localhost/" + encoded_name;
  request.path = "/" + encoded_name;
  request.body = std::move(body);
  request.origin = "vorlin://localhost";
  request.window_label = "main";
  request.page_uri = "vorlin://localhost/docs";
  return request;
}

class CommandChannelTest : public testing::Test {
 protected:
  CommandChannelTest() {
    // The set_unsaved_changes command keeps its flag in this state, and the tests read the flag
    // back from the same object.
    state_.manage(std::make_shared<updater::UpdateState>());
    updater::add_unsaved_changes_commands(routes_);
    routes_.add("slow_echo", CommandMode::async,
                [](const CommandCall& call) -> Reply { return call.args().text("text"); });
    routes_.add("ordered", CommandMode::async, [](const CommandCall&) -> Reply {
      // "name" is set before "id", against the alphabet, so the answer shows whether the order of
      // the keys survives on the way to the page.
      OrderedJson answer = OrderedJson::object();
      answer["name"] = "b";
      answer["id"] = "a";
      return answer;
    });
    routes_.add("fails", CommandMode::sync, [](const CommandCall&) -> Reply {
      // A command error with a status of its own, here 415, which must arrive as the status of the
      // response and also inside the body.
      return reply_from(CommandResult<void>(std::unexpected(command_error(415, "Nope"))));
    });
    add_event_builtins(builtins_);
    // The dispatcher and the channel are optional so that they can be built here, after the routes
    // and built-ins have been filled, and not before the constructor's body.
    dispatcher_.emplace(routes_, state_, app_, pool_);
    channel_.emplace(*dispatcher_, builtins_, config::permission_table());
  }

  // A command may answer from a worker thread, so this blocks until the callback has been called.
  // A request that was never answered would not get past the wait.
  UriSchemeResponse send(UriSchemeRequest request) {
    testing_support::OneAnswer<UriSchemeResponse> answer;
    channel_->handle(std::move(request), answer.callback());
    return answer.wait();
  }

  // Members are destroyed in reverse order: the channel and the dispatcher go first, then the
  // routes and the pool, while the state and the app handle are still there.
  ManagedState state_;
  testing_support::FakeAppHandle app_;
  WorkerPool pool_{2};
  CommandRoutes routes_;
  BuiltinCommands builtins_;
  std::optional<Dispatcher> dispatcher_;
  std::optional<CommandChannel> channel_;
};

struct ChannelCase {
  const char* label;
  // The name as it stands in the request path, where %3A is a colon, %7C a bar and %5F an
  // underscore.
  std::string encoded_name;
  std::string body;
  int status;
  std::string answer;  // the JSON text of the body; empty: not checked
};

class ChannelAnswers : public CommandChannelTest,
                       public testing::WithParamInterface<ChannelCase> {};

// The content type and the single allow-origin header are checked for each row, refusals included,
// since a page could not read an answer from another origin without that header.
TEST_P(ChannelAnswers, AnswersWithStatusAndJson) {
  const ChannelCase& c = GetParam();
  const UriSchemeResponse response = send(page_call(c.encoded_name, c.body));
  EXPECT_EQ(response.status, c.status);
  if (!c.answer.empty()) {
    EXPECT_EQ(response.body, c.answer);
  }
  EXPECT_EQ(response.content_type, "application/json");
  ASSERT_EQ(response.headers.size(), 1u);
  EXPECT_EQ(response.headers[0].first, "Access-Control-Allow-Origin");
  EXPECT_EQ(response.headers[0].second, "vorlin://localhost");
}

// The statuses tell the refusals apart: 400 for bad arguments or a bad body, 403 for a built-in
// command that is not permitted, 404 for an unknown name and 501 for a command that is permitted
// but not available. An empty body counts as an empty object, so slow_echo complains about its
// missing key and not about the JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelAnswers,
    testing::Values(
        ChannelCase{"sync_result", "set_unsaved_changes", R"({"unsaved":true})", 200, "null"},
        ChannelCase{"async_result", "slow_echo", R"({"text":"hi"})", 200, R"("hi")"},
        ChannelCase{
            "empty_body_is_empty_object", "slow_echo", "", 400,
            R"("invalid args `text` for command `slow_echo`: command slow_echo missing required key text")"},
        ChannelCase{"keys_keep_the_commands_order", "ordered", "{}", 200,
                    R"({"name":"b","id":"a"})"},
        ChannelCase{"command_error_keeps_status", "fails", "{}", 415,
                    R"({"error":"Nope","status":415})"},
        ChannelCase{"body_not_json", "set_unsaved_changes", "{unsaved", 400,
                    R"("invalid args for command `set_unsaved_changes`: the body is not JSON")"},
        ChannelCase{"unknown", "nothing_here", "{}", 404, R"("Command nothing_here not found")"},
        ChannelCase{"case_variant", "Set_unsaved_changes", "{}", 404,
                    R"("Command Set_unsaved_changes not found")"},
        ChannelCase{"encoded_name", "set%5Funsaved%5Fchanges", R"({"unsaved":false})", 200, "null"},
        ChannelCase{"listen", "plugin%3Aevent%7Clisten", R"({"event":"docs-changed"})", 200, ""},
        ChannelCase{"unlisten", "plugin%3Aevent%7Cunlisten",
                    R"({"event":"docs-changed","eventId":1})", 200, "null"},
        ChannelCase{
            "listen_without_event", "plugin%3Aevent%7Clisten", "{}", 400,
            R"("invalid args `event` for command `plugin:event|listen`: command plugin:event|listen missing required key event")"},
        ChannelCase{"refused_builtin", "plugin%3Adialog%7Cmessage", "{}", 403,
                    R"("Command plugin:dialog|message not allowed by ACL")"},
        ChannelCase{"refused_window_setter", "plugin%3Awindow%7Cset_title", "{}", 403,
                    R"("Command plugin:window|set_title not allowed by ACL")"},
        ChannelCase{"unknown_builtin", "plugin%3Ashell%7Cexecute", "{}", 404,
                    R"("Command plugin:shell|execute not found")"},
        ChannelCase{"granted_not_built", "plugin%3Adialog%7Copen", "{}", 501,
                    R"("Command plugin:dialog|open is not available in this version")"}),
    [](const auto& p) { return std::string(p.param.label); });

// Bodies nested too deep or too long are refused before anything is built from them, and the
// channel goes on answering.
TEST_F(CommandChannelTest, RefusesBodiesNestedTooDeepOrTooLarge) {
  constexpr std::size_t kLimit = 2 * 1024 * 1024;
  // A channel of its own with an explicit limit of 2,097,152 bytes. It shares the dispatcher and
  // its pool with the fixture's channel.
  CommandChannel channel(*dispatcher_, builtins_, config::permission_table(), kLimit);
  // Gives balanced brackets. The object around them adds one level, so nested(255) makes 256
  // levels and passes, while nested(256) makes 257 and is refused.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  // The frame takes 11 bytes, and the letters fill the rest, so the whole body has exactly the
  // given length. The length must be at least 11, or the subtraction would wrap around.
  const auto echo_of_length = [](std::size_t length) {
    const std::string frame = R"({"text":""})";
    return R"({"text":")" + std::string(length - frame.size(), 'a') + R"("})";
  };
  struct Case {
    const char* name;
    std::string command;
    std::string body;
    int status;
    std::string answer;  // empty: not checked
  };
  const std::string too_deep =
      R"("invalid args for command `save_markdown_file`: the body nests deeper than 256 levels")";
  // The unclosed brackets are not valid JSON either, but the expected answer is the one about
  // depth: the nesting must be noticed before the end of the body is reached. Sizes are tried on
  // both sides of the limit, at it and one byte over.
  const std::vector<Case> cases{
      {"256 levels", "slow_echo", R"({"text":"hi","x":)" + nested(255) + "}", 200, R"("hi")"},
      {"257 levels", "save_markdown_file", R"({"path":"a.md","content":)" + nested(256) + "}", 400,
       too_deep},
      {"content a million deep", "save_markdown_file",
       R"({"path":"a.md","content":)" + std::string(1'000'000, '[') + "0" +
           std::string(1'000'000, ']') + "}",
       400, too_deep},
      {"a million deep, unclosed", "save_markdown_file", std::string(1'000'000, '['), 400,
       R"("invalid args for command `save_markdown_file`: the body nests deeper than 256 levels")"},
      {"at the size limit", "slow_echo", echo_of_length(kLimit), 200, ""},
      {"one byte over it", "slow_echo", echo_of_length(kLimit + 1), 400,
       R"("invalid args for command `slow_echo`: the body is larger than 2 MiB")"},
      {"a built-in command too", "plugin%3Aevent%7Clisten", std::string(300, '['), 400,
       R"("invalid args for command `plugin:event|listen`: the body nests deeper than 256 levels")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::OneAnswer<UriSchemeResponse> answer;
    channel.handle(page_call(c.command, c.body), answer.callback());
    const UriSchemeResponse response = answer.wait();
    EXPECT_EQ(response.status, c.status);
    if (!c.answer.empty()) {
      EXPECT_EQ(response.body, c.answer);
    }
  }
  // This goes through the fixture's channel, which uses the same dispatcher and workers, so they
  // must have come through the refused bodies.
  EXPECT_EQ(send(page_call("slow_echo", R"({"text":"still here"})")).body, R"("still here")");
}

// Both calls listen to the same event and must still get different ids, as an id is what unlisten
// is given to tell listeners apart.
TEST_F(CommandChannelTest, ListenHandsOutDistinctIds) {
  const auto first = send(page_call("plugin%3Aevent%7Clisten", R"({"event":"a"})"));
  const auto second = send(page_call("plugin%3Aevent%7Clisten", R"({"event":"a"})"));
  ASSERT_EQ(first.status, 200);
  EXPECT_TRUE(Json::parse(first.body).is_number_unsigned());
  EXPECT_NE(first.body, second.body);
}

TEST_F(CommandChannelTest, RefusesCallsThatDoNotComeFromTheMainWindowsPage) {
  auto flags = state_.get<updater::UpdateState>();
  const auto make = [] { return page_call("set_unsaved_changes", R"({"unsaved":true})"); };

  // Each request differs from a good one in its window, its page or its origin. The lookalike
  // address begins with the right text, so comparing just the beginning would let it through. The
  // last request has neither a window nor a page.
  auto other_window = make();
  other_window.window_label = "print-1";
  auto foreign_page = make();
  foreign_page.page_uri = "https://example.com/";
  auto lookalike_page = make();
  lookalike_page.page_uri = "vorlin://localhost.example.com/";
  auto foreign_origin = make();
  foreign_origin.origin = "https://example.com";
  auto no_view = make();
  no_view.window_label.clear();
  no_view.page_uri.clear();

  for (auto& request : {other_window, foreign_page, lookalike_page, foreign_origin, no_view}) {
    EXPECT_EQ(send(request).status, 403) << request.window_label << " " << request.page_uri;
  }
  // The refused calls all asked for true, so a flag that is still false shows that none of them
  // ran.
  EXPECT_FALSE(flags->unsaved_changes);

  // Built-in commands are held to the same rule about the window, and the refusal has the same
  // wording as for a command that is not permitted.
  auto builtin_elsewhere = page_call("plugin%3Aevent%7Clisten", R"({"event":"a"})");
  builtin_elsewhere.window_label = "print-1";
  const auto refused = send(builtin_elsewhere);
  EXPECT_EQ(refused.status, 403);
  EXPECT_EQ(refused.body, R"("Command plugin:event|listen not allowed by ACL")");
}

TEST_F(CommandChannelTest, AcceptsOnlyPost) {
  auto get = page_call("set_unsaved_changes", R"({"unsaved":true})");
  // Everything but the method is right, so the 405 comes from the method alone, and the flag below
  // must not have changed.
  get.method = "GET";
  EXPECT_EQ(send(get).status, 405);
  EXPECT_FALSE(state_.get<updater::UpdateState>()->unsaved_changes);
}

// A plain text is a rejected argument and gives 400. An object is a command error and keeps its
// status if that is an error status: 404 stays, while 200 or no status at all becomes 500, so that
// a failure can't look like a success.
TEST(RejectionStatus, UsesTheCommandErrorsStatusElseA400) {
  EXPECT_EQ(rejection_status(Json("missing key")), 400);
  EXPECT_EQ(rejection_status(Json{{"error", "x"}, {"status", 404}}), 404);
  EXPECT_EQ(rejection_status(Json{{"error", "x"}, {"status", 200}}), 500);
  EXPECT_EQ(rejection_status(Json{{"error", "x"}}), 500);
}

TEST(ChannelResponse, ReplacesBrokenUtf8) {
  // The byte FF can't occur in UTF-8 and must come out as the three bytes of the replacement
  // character. The literal is split because "b" would otherwise be read as one more hex digit of
  // the escape.
  const auto response = channel_response(200, Json(std::string("a\xFF"
                                                               "b")));
  EXPECT_EQ(response.body,
            "\"a\xEF\xBF\xBD"
            "b\"");
}

}  // namespace
}  // namespace vorlin::shell
