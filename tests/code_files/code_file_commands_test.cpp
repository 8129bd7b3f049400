/*
 * Drives the commands read_code_file, resolve_code_refs and get_doc_graph through their registered
 * routes, so that argument checks, project lookup and the shape of the JSON reply are tested
 * together. Both fixtures register the routes and put an AppState into the managed state; their
 * call() then finds a handler by name and runs it directly. One fixture names a registry that does
 * not exist, for failures that come before a project matters, and the other writes a registry and
 * a small tree. Errors have two forms: a plain string for bad arguments or missing state, and an
 * object with error and status for failures of the command itself.
 */
#include "code_files/code_file_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "doc_graph/doc_graph_commands.h"
#include "projects/app_state.h"
#include "shell/managed_state.h"
#include "support/fake_app_handle.h"
#include "support/registry_file.h"
#include "support/reply_keys.h"
#include "support/temp_dir.h"

namespace vorlin::code_files {
namespace {

class CodeFileCommands : public testing::Test {
 protected:
  CodeFileCommands() {
    add_code_file_commands(routes_);
    doc_graph::add_doc_graph_commands(routes_);
    // With no registry behind this path, a handler that looked up its project too early would
    // answer with a project error instead of the argument error expected here.
    state_.manage(std::make_shared<projects::AppState>("/nonexistent/vorlin/projects.json"));
  }

  // Throws on an unregistered name, so a misspelt command is reported by name instead of
  // dereferencing null. The handler is called directly, which means the route's mode has no effect
  // here and needs its own test.
  shell::Reply call(const std::string& name, Json args) {
    const shell::CommandRoute* route = routes_.find(name);
    if (route == nullptr) throw std::runtime_error("no route " + name);
    const shell::CommandCall command_call(name, std::move(args), state_, app_);
    return route->handler(command_call);
  }

  shell::CommandRoutes routes_;
  shell::ManagedState state_;
  testing_support::FakeAppHandle app_;
};

TEST_F(CodeFileCommands, AllAreAsynchronous) {
  for (const char* name : {"read_code_file", "resolve_code_refs", "get_doc_graph"}) {
    const auto* route = routes_.find(name);
    ASSERT_NE(route, nullptr) << name;
    EXPECT_EQ(route->mode, shell::CommandMode::async) << name;
  }
}

// An absent refs and an explicit null count as the same mistake. The project id is unknown as
// well, so getting 400 rather than 404 proves that refs is checked first.
TEST_F(CodeFileCommands, MissingRefsFailsBeforeTheProject) {
  for (const Json& args : {Json{{"projectId", "no-such-project"}},
                           Json{{"projectId", "no-such-project"}, {"refs", nullptr}}}) {
    const auto reply = call("resolve_code_refs", args);
    ASSERT_FALSE(reply.has_value());
    EXPECT_EQ(reply.error().dump(),
              R"({"error":"Request body must include a refs array","status":400})");
  }
}

// The key is the argument name that the error text must contain; the rest of the wording is free
// to change.
struct RejectCase {
  const char* command;
  Json args;
  const char* key;
};

// The base is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CodeFileArguments : public CodeFileCommands,
                          public testing::WithParamInterface<RejectCase> {};

TEST_P(CodeFileArguments, RejectsBadArgumentsBeforeRunning) {
  const auto reply = call(GetParam().command, GetParam().args);
  ASSERT_FALSE(reply.has_value());
  // The string form tells an argument error from a command's own error object. It must be asserted
  // first, because get<std::string>() throws on any other JSON type.
  ASSERT_TRUE(reply.error().is_string()) << reply.error();
  EXPECT_NE(reply.error().get<std::string>().find(GetParam().key), std::string::npos)
      << reply.error();
}

// The row where projectId and path are both numbers expects projectId, which pins the order of the
// checks. One number among the refs rejects the whole list, and a lone string is not accepted in
// place of a list.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeFileArguments,
    testing::Values(RejectCase{"read_code_file", Json{{"projectId", "p"}}, "path"},
                    RejectCase{"read_code_file", Json{{"path", 3}}, "path"},
                    RejectCase{"read_code_file", Json{{"projectId", 1}, {"path", 3}}, "projectId"},
                    RejectCase{"resolve_code_refs", Json{{"refs", {"a", 1}}}, "refs"},
                    RejectCase{"resolve_code_refs", Json{{"refs", "a"}}, "refs"},
                    RejectCase{"resolve_code_refs", Json{{"from", 1}, {"refs", {"a"}}}, "from"},
                    RejectCase{"get_doc_graph", Json{{"projectId", true}}, "projectId"}));

// Commands over a registry that holds one enabled project for a small tree.
class CodeFileCommandsWithProject : public testing::Test {
 protected:
  CodeFileCommandsWithProject() {
    add_code_file_commands(routes_);
    doc_graph::add_doc_graph_commands(routes_);
    // The folder "old" is excluded, so neither the README's [[old/gone]] link nor the link back
    // from old/gone.md may show up in the graph.
    const OrderedJson project = {{"id", "p1"},
                                 {"name", "Fixture"},
                                 {"folderPath", project_.path().string()},
                                 {"enabled", true},
                                 {"excludedMarkdownFolders", {"old"}},
                                 {"createdAt", "2024-01-01T00:00:00.000Z"},
                                 {"updatedAt", "2024-01-01T00:00:00.000Z"}};
    const auto registry = config_ / "projects.json";
    // The registry is written before AppState receives its path, so it does not matter when
    // AppState first reads it.
    testing_support::write_registry(registry, OrderedJson::array({project}));
    state_.manage(std::make_shared<projects::AppState>(registry));
    project_.write_file("README.md", "[guide](docs/guide.md) [[old/gone]]");
    project_.write_file("docs/guide.md", "See `src/main.py` and [back](../README.md).");
    project_.write_file("old/gone.md", "[r](../README.md)");
    project_.write_file("src/main.py", "print('hi')\n");
  }

  // The name must be registered, since the result of find() is dereferenced at once.
  shell::Reply call(const std::string& name, Json args) {
    const shell::CommandCall command_call(name, std::move(args), state_, app_);
    return routes_.find(name)->handler(command_call);
  }

  // Members are destroyed in reverse order, so both folders outlive the state that refers to them.
  testing_support::TempDir config_;
  testing_support::TempDir project_;
  shell::CommandRoutes routes_;
  shell::ManagedState state_;
  testing_support::FakeAppHandle app_;
};

TEST_F(CodeFileCommandsWithProject, GraphOfTheFirstEnabledProject) {
  const auto reply = call("get_doc_graph", Json::object());
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ((*reply)["edges"], (Json{{{"source", "README.md"}, {"target", "docs/guide.md"}},
                                     {{"source", "docs/guide.md"}, {"target", "README.md"}}}));
  ASSERT_EQ((*reply)["nodes"].size(), 2u);
  // Each node counts one link out and one link in: README.md to docs/guide.md and back. Counting
  // the excluded document would raise the README's number.
  for (const auto& node : (*reply)["nodes"]) EXPECT_EQ(node["linkCount"], 2) << node;
  EXPECT_EQ(testing_support::reply_keys(*reply), (std::vector<std::string>{"nodes", "edges"}));
  EXPECT_EQ(testing_support::reply_keys((*reply)["nodes"][0]),
            (std::vector<std::string>{"id", "label", "dir", "linkCount"}));
}

TEST_F(CodeFileCommandsWithProject, ProjectErrorsComeBackUnchanged) {
  for (const char* name : {"get_doc_graph", "read_code_file", "resolve_code_refs"}) {
    // One argument object serves all three commands. It has to include refs, even if empty, or
    // resolve_code_refs would stop with its 400 before it looked for the project.
    const auto reply =
        call(name, Json{{"projectId", "nope"}, {"path", "src/main.py"}, {"refs", Json::array()}});
    ASSERT_FALSE(reply.has_value()) << name;
    EXPECT_EQ(reply.error(), (Json{{"error", "Project not found: nope"}, {"status", 404}})) << name;
  }
}

TEST_F(CodeFileCommandsWithProject, ReadsACodeFile) {
  const auto reply = call("read_code_file", Json{{"projectId", "p1"}, {"path", "src/main.py"}});
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ((*reply)["content"], "print('hi')\n");
  EXPECT_EQ((*reply)["name"], "main.py");
  // Eleven characters of print('hi') and the newline make 12 bytes.
  EXPECT_EQ((*reply)["size"], 12);
  EXPECT_EQ(testing_support::reply_keys(*reply), testing_support::kFileRecordKeys);
  // No projectId is given, so the enabled project is used, and the path that climbs out of it is
  // refused with 403.
  const auto refused = call("read_code_file", Json{{"path", "../x"}});
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), (Json{{"error", "Access denied"}, {"status", 403}}));
}

TEST_F(CodeFileCommandsWithProject, ResolvesReferences) {
  // main.py is neither in docs nor at the root, so it is found by the end of its path, as
  // src/main.py. The unknown x.py keeps its key with a null value.
  const auto reply = call("resolve_code_refs", Json{{"from", "docs/guide.md"},
                                                    {"refs", {"src/main.py", "main.py", "x.py"}}});
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ(reply->dump(),
            R"({"resolved":{"main.py":"src/main.py","src/main.py":"src/main.py","x.py":null}})");
  // An empty list is valid, unlike a missing one, and gives an empty object.
  const auto empty = call("resolve_code_refs", Json{{"refs", Json::array()}});
  ASSERT_TRUE(empty.has_value()) << empty.error();
  EXPECT_EQ(empty->dump(), R"({"resolved":{}})");
}

// Uses no fixture, because both fixtures add an AppState in their constructors. The path is valid,
// so the missing state is the only reason left to fail.
TEST(CodeFileCommandsState, MissingStateIsRejected) {
  shell::CommandRoutes routes;
  add_code_file_commands(routes);
  shell::ManagedState empty;
  testing_support::FakeAppHandle app;
  const shell::CommandCall command_call("read_code_file", Json{{"path", "a"}}, empty, app);
  const auto reply = routes.find("read_code_file")->handler(command_call);
  ASSERT_FALSE(reply.has_value());
  EXPECT_NE(reply.error().get<std::string>().find("state"), std::string::npos);
}

}  // namespace
}  // namespace vorlin::code_files
