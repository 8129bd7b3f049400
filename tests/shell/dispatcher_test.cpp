/*
 * Checks how a command gets its arguments and how its result travels back to the caller. The first
 * half calls a probe function directly with JSON arguments, without a dispatcher. The second half
 * sends invocations by name through a dispatcher with a worker pool, and waits for the answer
 * callback. Besides normal results it covers unknown names, a closed pool, thrown exceptions and
 * commands that answer with ready-made JSON text.
 */
#include "shell/dispatcher.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/fake_app_handle.h"
#include "support/one_answer.h"
#include "updater/unsaved_changes_commands.h"
#include "updater/update_state.h"

namespace vorlin::shell {
namespace {

struct ArgCase {
  const char* name;
  Json args;
  bool accepted;
  // Accepted cases leave it empty, as it is read just for rejections.
  const char* mention;  // a word the rejection must contain
};

// One command that takes each kind of argument, in this order.
Reply probe(const CommandCall& call) {
  // Each VORLIN_TAKE either gives its name a value or leaves the function with the rejection.
  // Their order therefore decides which bad argument is reported when there are several.
  VORLIN_TAKE(path, call.args().text("path"));
  VORLIN_TAKE(project, call.args().optional_text("projectId"));
  VORLIN_TAKE(include, call.args().optional_boolean("includeContent"));
  VORLIN_TAKE(content, call.args().any("content"));
  VORLIN_TAKE(refs, call.args().optional_text_list("refs"));
  Json out = Json::object();
  out["path"] = path;
  // An optional argument that is missing or null ends up as null in the result, and includeContent
  // as false.
  out["projectId"] = project ? Json(*project) : Json(nullptr);
  out["includeContent"] = include.value_or(false);
  out["content"] = content ? *content : Json(nullptr);
  out["refs"] = refs ? Json(*refs) : Json(nullptr);
  return out;
}

class ArgumentExtraction : public testing::TestWithParam<ArgCase> {};

TEST_P(ArgumentExtraction, TakesArgumentsInOrderAndRejectsTheFirstBadOne) {
  const auto& c = GetParam();
  ManagedState state;
  testing_support::FakeAppHandle app;
  const CommandCall call("probe", c.args, state, app);
  const Reply reply = probe(call);
  // On a mismatch the message shows the result or the rejection, whichever there is.
  ASSERT_EQ(reply.has_value(), c.accepted) << (reply ? reply->dump() : reply.error().dump());
  if (!c.accepted) {
    ASSERT_TRUE(reply.error().is_string());
    EXPECT_NE(reply.error().get<std::string>().find(c.mention), std::string::npos) << reply.error();
    // The rejection must name the command as well as the argument, so that the caller can tell
    // which call went wrong.
    EXPECT_NE(reply.error().get<std::string>().find("probe"), std::string::npos);
  }
}

// Keys are taken as written: project_id is just an extra key, so even its number is ignored, and
// file_path doesn't stand in for path. Null counts as missing, which is fine for optional
// arguments and an error for path. With both path and includeContent wrong, path is reported
// because it is taken first. Arguments that are not an object fail like an object without path.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentExtraction,
    testing::Values(
        ArgCase{"all_present",
                {{"path", "a.md"},
                 {"projectId", "p"},
                 {"includeContent", true},
                 {"content", 5},
                 {"refs", {"x"}}},
                true,
                ""},
        ArgCase{"only_required", {{"path", "a.md"}}, true, ""},
        ArgCase{"optionals_null",
                {{"path", "a.md"},
                 {"projectId", nullptr},
                 {"includeContent", nullptr},
                 {"refs", nullptr}},
                true,
                ""},
        ArgCase{"extra_keys_ignored", {{"path", "a.md"}, {"other", {1, 2}}}, true, ""},
        ArgCase{"missing_required", Json::object(), false, "path"},
        ArgCase{"null_required", {{"path", nullptr}}, false, "path"},
        ArgCase{"snake_case_key_is_absent", {{"path", "a.md"}, {"project_id", 3}}, true, ""},
        ArgCase{"snake_case_required_is_missing", {{"file_path", "a.md"}}, false, "path"},
        ArgCase{"number_for_text", {{"path", 3}}, false, "path"},
        ArgCase{"string_for_boolean",
                {{"path", "a"}, {"includeContent", "true"}},
                false,
                "includeContent"},
        ArgCase{"object_for_optional_text",
                {{"path", "a"}, {"projectId", Json::object()}},
                false,
                "projectId"},
        ArgCase{"any_accepts_objects", {{"path", "a"}, {"content", {{"k", 1}}}}, true, ""},
        ArgCase{"list_with_number", {{"path", "a"}, {"refs", {"a", 1}}}, false, "refs"},
        ArgCase{"first_failure_wins", {{"path", 1}, {"includeContent", "x"}}, false, "path"},
        ArgCase{"arguments_not_an_object", Json::array(), false, "path"}),
    [](const auto& p) { return std::string(p.param.name); });

class DispatcherTest : public testing::Test {
 protected:
  DispatcherTest() {
    state_.manage(std::make_shared<updater::UpdateState>());
    updater::add_unsaved_changes_commands(routes_);
    // Throws instead of returning a rejection, to show that an exception doesn't escape from the
    // worker.
    routes_.add("boom", CommandMode::async,
                [](const CommandCall&) -> Reply { throw std::runtime_error("disk on fire"); });
    routes_.add_text("written", CommandMode::async, [](const CommandCall& call) -> TextReply {
      if (call.args().optional_boolean("fail").value_or(std::nullopt)) {
        throw std::runtime_error("no text");
      }
      // The keys are out of alphabetical order on purpose, so that a test can see whether the text
      // was parsed and sorted on the way.
      return R"({"z":1,"a":[]})";
    });
    dispatcher_.emplace(routes_, state_, app_, pool_);
  }

  // Sends one invocation and blocks until it is answered. If known is given, it receives whether
  // the name was found.
  Reply call(const std::string& name, Json args, bool* known = nullptr) {
    testing_support::OneAnswer<Reply> answer;
    Invocation inv{name, std::move(args), answer.callback()};
    const bool found = dispatcher_->dispatch_command(inv);
    if (known) *known = found;
    // For an unknown name the callback is not waited for, since no command will call it. The
    // placeholder error lets the caller go on.
    if (!found) return std::unexpected(Json("unknown"));
    return answer.wait();
  }

  ManagedState state_;
  testing_support::FakeAppHandle app_;
  WorkerPool pool_{2};
  CommandRoutes routes_;
  std::optional<Dispatcher> dispatcher_;
};

TEST_F(DispatcherTest, SetUnsavedChangesExchangesTheFlag) {
  auto flags = state_.get<updater::UpdateState>();
  // The first call sets the flag and answers null. The next two, without the key and with a text
  // for the boolean, are refused, and the flag must keep the value from the first.
  EXPECT_EQ(call("set_unsaved_changes", {{"unsaved", true}}), Reply(Json(nullptr)));
  EXPECT_TRUE(flags->unsaved_changes);
  EXPECT_FALSE(call("set_unsaved_changes", Json::object()));
  EXPECT_FALSE(call("set_unsaved_changes", {{"unsaved", "true"}}));
  EXPECT_TRUE(flags->unsaved_changes);
}

TEST_F(DispatcherTest, NamesMatchExactly) {
  for (const char* name : {"Set_unsaved_changes", "set-unsaved-changes", "SET_UNSAVED_CHANGES"}) {
    // Starts as true, so the check passes only if the dispatcher really reported the name as
    // unknown.
    bool known = true;
    call(name, {{"unsaved", true}}, &known);
    EXPECT_FALSE(known) << name;
  }
}

TEST_F(DispatcherTest, OnceClosingEveryCommandIsRefused) {
  // After this the pool takes no more work. The names are still known, so each caller gets an
  // answer with the error and is not left waiting, and the flag shows that the command didn't run.
  pool_.close();
  auto flags = state_.get<updater::UpdateState>();
  for (const char* name : {"set_unsaved_changes", "boom"}) {
    const Reply reply = call(name, {{"unsaved", true}});
    ASSERT_FALSE(reply) << name;
    EXPECT_EQ(reply.error().dump(), R"({"error":"The program is closing","status":500})");
  }
  EXPECT_FALSE(flags->unsaved_changes);
}

TEST_F(DispatcherTest, ExceptionsBecomeA500CommandError) {
  const Reply reply = call("boom", Json::object());
  ASSERT_FALSE(reply);
  // The exception's own message becomes the error text, with status 500.
  EXPECT_EQ(reply.error().dump(), R"({"error":"disk on fire","status":500})");
}

TEST_F(DispatcherTest, TextCommandsAnswerTheirTextOrItsValue) {
  testing_support::OneAnswer<TextReply> text;
  // When a text responder is given, it alone must be called. The ordinary one fails the test if
  // the answer comes its way.
  Invocation inv{"written", Json::object(), [](Reply) { ADD_FAILURE() << "not the text"; },
                 text.callback()};
  ASSERT_TRUE(dispatcher_->dispatch_command(inv));
  // The text must arrive exactly as the command returned it.
  EXPECT_EQ(text.wait(), TextReply(R"({"z":1,"a":[]})"));

  // A caller without a text responder gets the value, keys in the text's order.
  const Reply value = call("written", Json::object());
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->dump(), R"({"z":1,"a":[]})");

  testing_support::OneAnswer<TextReply> failed;
  // An exception in a text command also reaches the text responder, in the same form as for other
  // commands. The ordinary responder does nothing here, so waiting on the text one is what proves
  // the route.
  Invocation failing{"written", {{"fail", true}}, [](Reply) {}, failed.callback()};
  ASSERT_TRUE(dispatcher_->dispatch_command(failing));
  EXPECT_EQ(failed.wait().error().dump(), R"({"error":"no text","status":500})");
}

}  // namespace
}  // namespace vorlin::shell
