/*
 * Runs the document commands by name through the handlers they register, with JSON arguments and a
 * managed application state, as a caller would. The fixture builds a document tree and a registry
 * file on disk, then hands the registry's path to the state; a fake app records what would reach
 * the desktop. The tests follow a call from its arguments through the choice of project to the
 * reply. Two kinds of failure are told apart: a plain string for arguments or state that cannot be
 * taken, and an object with error and status for refusals by the command itself.
 */
#include "documents/document_commands.h"

#include <gtest/gtest.h>

#include "documents/compact_listing.h"
#include "documents/document_tree.h"
#include "documents/start_listing.h"
#include "support/fake_app_handle.h"
#include "support/registry_file.h"
#include "support/reply_keys.h"

namespace vorlin::documents {
namespace {

// The six commands as the dispatcher runs them, against a registry with two projects: a
// disabled one first, then the document tree (with guide/old excluded).
class DocumentCommands : public ::testing::Test {
 protected:
  DocumentCommands() {
    add_document_commands(routes);
    testing_support::write_registry(
        registry_path,
        OrderedJson::array(
            {{{"id", "off"}, {"name", "Off"}, {"folderPath", "/nonexistent"}, {"enabled", false}},
             {{"id", "docs"},
              {"name", "Docs"},
              {"folderPath", tree.root()},
              {"enabled", true},
              {"excludedMarkdownFolders", {"guide/old"}}},
             {{"id", "gone"},
              {"name", "Gone"},
              {"folderPath", tree.root() + "-gone"},
              {"enabled", true}}}));
    state.manage(std::make_shared<projects::AppState>(registry_path));
  }

  // Looks the command up and runs its handler directly, so the reply is there on return. An
  // unknown name fails the test and gives a null reply instead of going through a null route.
  shell::Reply call(const std::string& name, Json args) {
    const auto* route = routes.find(name);
    EXPECT_NE(route, nullptr) << name;
    if (route == nullptr) return Json();
    EXPECT_EQ(route->mode, shell::CommandMode::async) << name;
    const shell::CommandCall invocation(name, std::move(args), state, app);
    return route->handler(invocation);
  }

  // The refusal a command gives once its arguments were accepted; argument errors are plain
  // strings instead.
  static Json error(const char* message, int status) {
    return {{"error", message}, {"status", status}};
  }

  // The order of the members matters: registry_path is initialised from temp, so temp must be
  // declared before it. The constructor body then uses the tree's root and registry_path.
  testing::DocumentTree tree;
  testing_support::TempDir temp;
  std::filesystem::path registry_path = temp.path() / "projects.json";
  shell::CommandRoutes routes;
  shell::ManagedState state;
  testing_support::FakeAppHandle app;
};

TEST_F(DocumentCommands, ListsTheFirstEnabledProjectWithoutContentByDefault) {
  // An absent, null or empty projectId chooses the first enabled project, so "off" is passed over
  // for "docs". The key project_id is not read: if it were, the disabled "off" would be refused
  // instead of listed around.
  for (const Json& args :
       {Json::object(), Json{{"projectId", nullptr}, {"includeContent", nullptr}},
        Json{{"projectId", ""}}, Json{{"project_id", "off"}}}) {
    const auto reply = call("list_markdown_files", args);
    ASSERT_TRUE(reply.has_value()) << reply.error();
    ASSERT_TRUE(reply->is_array());
    EXPECT_EQ(reply->size(), 11u) << args;  // guide/old/x.md is excluded
    for (const auto& entry : *reply) EXPECT_FALSE(entry.contains("content"));
  }
  const auto with_content = call("list_markdown_files", {{"includeContent", true}});
  ASSERT_TRUE(with_content.has_value());
  // One entry fewer than the 11 above: asking for content drops a document that is not valid
  // UTF-8, while the plain listing keeps it.
  EXPECT_EQ(with_content->size(), 10u);  // and latin1.md cannot be given as text
  for (const auto& entry : *with_content) EXPECT_TRUE(entry.contains("content"));
}

// The compact form unpacks to the full listing, entry for entry and in its order; with content
// asked for, the full form is answered.
TEST_F(DocumentCommands, CompactListingHoldsTheSameEntries) {
  const auto full = call("list_markdown_files", Json::object());
  const auto compact = call("list_markdown_files", {{"compact", true}});
  ASSERT_TRUE(full.has_value() && compact.has_value());
  ASSERT_TRUE(compact->is_object());
  const Json& dirs = compact->at("dirs");
  const Json& times = compact->at("times");
  // Undoes the compact form: with dirs[1] as "guide", a file with d 1 and n "a.md" becomes
  // "guide/a.md", while the folder "." adds no prefix. Comparing whole arrays also checks the
  // order.
  Json unpacked = Json::array();
  for (const Json& file : compact->at("files")) {
    const std::string dir = dirs.at(file.at("d").get<std::size_t>());
    const std::string name = file.at("n");
    unpacked.push_back({{"path", dir == "." ? name : dir + "/" + name},
                        {"name", name},
                        {"dir", dir},
                        {"size", file.at("s")},
                        {"lastModified", times.at(file.at("t").get<std::size_t>())}});
  }
  EXPECT_EQ(unpacked, *full);
  // Several documents share a folder here, so a table with one folder per entry would be as long
  // as the listing and fail.
  EXPECT_LT(dirs.size(), full->size());
  const auto with_content =
      call("list_markdown_files", {{"compact", true}, {"includeContent", true}});
  ASSERT_TRUE(with_content.has_value());
  EXPECT_TRUE(with_content->is_array());
}

// The listing written at the start answers the first compact request as a walk then would: a
// document created after it was written is listed too.
TEST_F(DocumentCommands, StartListingAnswersAsAWalkWould) {
  // Walks the tree anew at each call, so the expected value follows the documents present at that
  // moment. The excluded folder repeats the one in the registry, since this call bypasses the
  // project.
  const auto walked = [&] {
    return OrderedJson::parse(
        to_compact_json_text(collect_markdown_files(tree.root(), false, {"guide/old"})));
  };
  // The round without the new document must come first: created.md stays in the tree, and a later
  // round would find it even with created false.
  for (const bool created : {false, true}) {
    auto start = std::make_shared<StartListing>();
    state.manage(start);
    start->prepare(registry_path, 2);
    // Waiting here puts the new document after the prepared listing. Without it the preparing walk
    // might still be running and pick the document up by itself, and the test would not reach the
    // case it is about.
    start->wait_until_prepared();
    if (created) tree.write("guide/created.md", "# New\n");
    const auto reply = call("list_markdown_files", {{"projectId", "docs"}, {"compact", true}});
    ASSERT_TRUE(reply.has_value()) << reply.error();
    EXPECT_EQ(*reply, walked()) << created;
    // Equality alone would also hold if both sides missed the new document, so its name is looked
    // for as well.
    EXPECT_EQ(reply->dump().find("created.md") != std::string::npos, created);
  }
}

TEST_F(DocumentCommands, ListOfAVanishedFolderIsEmpty) {
  // The project is enabled but its folder does not exist; that is an empty listing, not an error.
  const auto reply = call("list_markdown_files", {{"projectId", "gone"}});
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*reply, Json::array());
}

// Some of these calls also carry a path such as "../x" or a blank one, or lack the content to
// save, yet the answer is about the project. A check of the path placed before the project lookup
// would change these replies.
TEST_F(DocumentCommands, ProjectErrorsComeFirstAndUnchanged) {
  EXPECT_EQ(call("list_markdown_files", {{"projectId", "nope"}}).error(),
            error("Project not found: nope", 404));
  EXPECT_EQ(call("read_markdown_file", {{"projectId", "off"}, {"path", "../x"}}).error(),
            error("Project is disabled: off", 400));
  EXPECT_EQ(call("save_markdown_file", {{"projectId", "nope"}, {"path", " "}}).error(),
            error("Project not found: nope", 404));
  EXPECT_EQ(call("reveal_markdown_file", {{"projectId", "nope"}, {"path", "a.md"}}).error(),
            error("Project not found: nope", 404));
  EXPECT_EQ(call("open_markdown_file_externally", {{"projectId", "off"}, {"path", "a.md"}}).error(),
            error("Project is disabled: off", 400));
}

TEST_F(DocumentCommands, ArgumentsAreTakenBeforeAnythingRuns) {
  // With the registry file gone, the errors below must come from the arguments and not from
  // looking up a project. Where both projectId and path have the wrong type, projectId is the one
  // named.
  std::filesystem::remove(registry_path);
  struct Case {
    const char* command;
    Json args;
    const char* key;
  };
  for (const auto& c : {Case{"read_markdown_file", Json::object(), "path"},
                        Case{"read_markdown_file", {{"projectId", 1}, {"path", 2}}, "projectId"},
                        Case{"save_markdown_file", {{"content", "x"}}, "path"},
                        Case{"list_markdown_files", {{"includeContent", "true"}}, "includeContent"},
                        Case{"reveal_markdown_file", {{"path", 3}}, "path"},
                        Case{"open_markdown_file_externally", Json::object(), "path"},
                        Case{"inspect_dropped_path", Json::object(), "path"}}) {
    const auto reply = call(c.command, c.args);
    ASSERT_FALSE(reply.has_value()) << c.command;
    // An argument error is a bare string that names the key, with no status beside it.
    ASSERT_TRUE(reply.error().is_string()) << c.command << ": " << reply.error();
    EXPECT_NE(reply.error().get<std::string>().find(c.key), std::string::npos) << reply.error();
  }
  // Here the arguments are good but nothing is managed in the state. The handler has to answer
  // with an error string rather than fail in some other way.
  shell::ManagedState empty;
  const shell::CommandCall invocation("read_markdown_file", {{"path", "a.md"}}, empty, app);
  const auto unmanaged = routes.find("read_markdown_file")->handler(invocation);
  ASSERT_FALSE(unmanaged.has_value());
  EXPECT_NE(unmanaged.error().get<std::string>().find("state"), std::string::npos);
}

TEST_F(DocumentCommands, ReadsAndSavesThroughTheGuard) {
  // A backslash works as a separator, and the reply repeats the path as it was given, not in the
  // form used to find the file.
  const auto read = call("read_markdown_file", {{"projectId", "docs"}, {"path", "guide\\a.md"}});
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_EQ((*read)["path"], "guide\\a.md");
  EXPECT_EQ((*read)["name"], "a.md");
  EXPECT_EQ((*read)["content"], "# Guide A\n");
  EXPECT_EQ(testing_support::reply_keys(*read), testing_support::kFileRecordKeys);

  // Without a projectId, saving falls back to the first enabled project, as listing does. The size
  // is that of the new content, 3 bytes for "new".
  const auto saved = call("save_markdown_file", {{"path", "guide/a.md"}, {"content", "new"}});
  ASSERT_TRUE(saved.has_value()) << saved.error();
  EXPECT_EQ((*saved)["size"], 3);
  EXPECT_EQ(testing_support::reply_keys(*saved), testing_support::kFileRecordKeys);
  EXPECT_EQ(tree.read("guide/a.md"), "new");

  // Content of the wrong type is answered with an error object and status 400, unlike the other
  // arguments, whose wrong type gives a plain string.
  EXPECT_EQ(call("save_markdown_file", {{"path", "a.md"}, {"content", 5}}).error(),
            error("Request body must include string content", 400));
  // Saving only replaces a document that exists. The check on disk makes sure the refused call did
  // not leave a new file behind.
  EXPECT_EQ(call("save_markdown_file", {{"path", "new.md"}, {"content", "x"}}).error(),
            error("File not found", 404));
  EXPECT_FALSE(std::filesystem::exists(tree.root() + "/new.md"));
  // The length 8 keeps the NUL and what follows it; without it the string would end at "x.sh". The
  // full path ends in ".md", but a system call would stop at the NUL and see the script, so the
  // path has to be refused.
  EXPECT_EQ(call("read_markdown_file", {{"path", std::string("x.sh\0.md", 8)}}).error(),
            error("Access denied", 403));
}

TEST_F(DocumentCommands, RevealAndOpenAnswerNull) {
  EXPECT_EQ(call("reveal_markdown_file", {{"path", "guide/a.md"}}), Json(nullptr));
  // A script runs rather than opens: only once the user agreed.
  EXPECT_EQ(call("open_markdown_file_externally", {{"path", "x.sh"}}).error(),
            error("Opening this file would run it", 403));
  EXPECT_TRUE(app.opened.empty());
  EXPECT_EQ(call("open_markdown_file_externally", {{"path", "x.sh"}, {"confirmRun", true}}),
            Json(nullptr));
  // One entry in each list: the refused open left none, and the confirmed one was handed over once
  // with its full path.
  EXPECT_EQ(app.revealed, std::vector<std::filesystem::path>{tree.root() + "/guide/a.md"});
  EXPECT_EQ(app.opened, std::vector<std::filesystem::path>{tree.root() + "/x.sh"});
  // Only files can be revealed; a folder of the project counts as not found.
  EXPECT_EQ(call("reveal_markdown_file", {{"path", "guide"}}).error(),
            error("File not found", 404));
}

TEST_F(DocumentCommands, InspectsDroppedPathsWithoutAProject) {
  // A dropped path may lie outside the known projects, so this command has to work with no
  // registry to read.
  std::filesystem::remove(registry_path);
  const auto folder = call("inspect_dropped_path", {{"path", tree.root()}});
  ASSERT_TRUE(folder.has_value()) << folder.error();
  EXPECT_EQ(*folder, (OrderedJson{{"path", tree.root()}, {"name", "proj"}, {"isDirectory", true}}));
  EXPECT_EQ(call("inspect_dropped_path", {{"path", "proj"}}).error(),
            error("Dropped path must be absolute", 400));
}

}  // namespace
}  // namespace vorlin::documents
