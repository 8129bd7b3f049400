/*
 * Tests creating, listing, updating and deleting projects in a JSON registry file, first by direct
 * calls and then through the routes. The fixture supplies a temporary folder, an AppState pointing
 * at a registry that does not exist yet, and a FakeWatch that records what a change asks of the
 * folder watch. Most tests write a known registry, run a command, and compare its answer with the
 * file read back. The later ones cover the poisoned lock, argument rejection, and the limits on
 * the registry's depth and size.
 */
#include "projects/project_commands.h"

#include <gtest/gtest.h>

#include "projects/registry.h"
#include "support/fake_app_handle.h"
#include "support/temp_dir.h"

namespace vorlin::projects {
namespace {

using testing_support::read_file;
using testing_support::TempDir;

// Records what the registry asks of the watch.
class FakeWatch final : public ProjectWatch {
 public:
  std::optional<std::string> watched_project_id() override { return watched; }
  // The record is kept even when a failure is to be returned, and watched is left as it is: tests
  // set that field themselves. An empty result means the watch started.
  std::optional<std::string> watch_project_dir(const Project& project) override {
    watched_records.push_back(project);
    return watch_failure;
  }
  void stop_watching() override {
    ++stops;
    // From here on no project counts as watched, as after a real stop.
    watched.reset();
  }

  std::optional<std::string> watched;
  std::optional<std::string> watch_failure;
  std::vector<Project> watched_records;
  int stops = 0;
};

// Lies far enough back that a fresh timestamp always differs from it, and has the same 24
// characters.
constexpr const char* kOldTime = "2020-01-01T00:00:00.000Z";

class ProjectCommands : public testing::Test {
 protected:
  ProjectCommands() {
    // p3 is not in the registry that write_registry makes, which leaves it free for creating and
    // moving projects. The "data" folder is deliberately absent here, so that a test can see
    // whether a command creates it.
    for (const char* folder : {"p1", "p2/docs", "p2/old", "p3"}) dir_.make_dir(folder);
  }

  std::string folder(const char* name) const { return (dir_ / name).string(); }
  // The raw text, for checks that a refused change left every byte alone.
  std::string registry_text() const { return read_file(state_.registry_path); }

  // Two stored records, "a" (p1) and "b" (p2, excluding old), and one other member.
  void write_registry() const {
    // "zeta" means nothing to the commands and comes before "projects"; it must survive each save.
    Json file = {{"zeta", {1, 2}}, {"projects", Json::array()}};
    for (const auto& [id, path, excluded] :
         {std::tuple<std::string, std::string, std::vector<std::string>>{"a", folder("p1"), {}},
          {"b", folder("p2"), {"old"}}}) {
      file["projects"].push_back({{"id", id},
                                  {"name", "Project " + id},
                                  {"folderPath", path},
                                  {"enabled", true},
                                  {"excludedMarkdownFolders", excluded},
                                  {"createdAt", kOldTime},
                                  {"updatedAt", kOldTime}});
    }
    std::filesystem::create_directories(state_.registry_path.parent_path());
    dir_.write_file("data/projects.json", file.dump(2));
  }

  TempDir dir_;
  AppState state_{dir_ / "data" / "projects.json"};
  FakeWatch watch_;
};

TEST_F(ProjectCommands, ListingWithoutARegistryIsEmptyAndCreatesNothing) {
  const auto listed = list_projects(state_);
  ASSERT_TRUE(listed);
  EXPECT_EQ(Json(*listed), Json::parse(R"({"projects": []})"));
  // Not even the registry's folder may appear through reading.
  EXPECT_FALSE(std::filesystem::exists(state_.registry_path.parent_path()));
}

TEST_F(ProjectCommands, CreateStoresATidyEnabledRecord) {
  // The input needs tidying: blanks around the name, a slash after the folder, and "enabled":
  // false, which creation ignores because a new project starts enabled.
  const auto created = create_project(
      state_, Json{{"name", "  word "}, {"folderPath", folder("p1") + "/"}, {"enabled", false}});
  ASSERT_TRUE(created) << created.error().message;
  const Project& project = created->project;
  EXPECT_EQ(project.id.size(), 36u);
  EXPECT_EQ(project.name, "word");
  EXPECT_EQ(project.folder_path, folder("p1"));
  EXPECT_TRUE(project.enabled);
  EXPECT_TRUE(project.excluded_markdown_folders.empty());
  EXPECT_EQ(project.created_at.size(), 24u);
  // Both times must come from one reading of the clock; two readings could differ by a
  // millisecond.
  EXPECT_EQ(project.updated_at, project.created_at);

  const auto listed = list_projects(state_);
  ASSERT_TRUE(listed);
  ASSERT_EQ(listed->projects.size(), 1u);
  EXPECT_EQ(listed->projects[0], project);
  EXPECT_TRUE(watch_.watched_records.empty());
}

TEST_F(ProjectCommands, CreateAppendsAndKeepsOtherMembers) {
  write_registry();
  const auto created = create_project(state_, Json{{"name", "c"}, {"folderPath", folder("p3")}});
  ASSERT_TRUE(created) << created.error().message;
  const Json file = Json::parse(registry_text());
  EXPECT_EQ(file["zeta"], Json({1, 2}));
  ASSERT_EQ(file["projects"].size(), 3u);
  EXPECT_EQ(file["projects"][0]["id"], "a");
  // The new record goes to the end, after "a" and "b".
  EXPECT_EQ(file["projects"][2]["id"], created->project.id);
}

TEST_F(ProjectCommands, UpdateWithNothingGivenChangesOnlyUpdatedAt) {
  write_registry();
  // Index 1 is "b". The record is read before the update and then takes over only the new
  // updated_at, so the comparisons below catch a change in any other field.
  Project expected = load_projects(state_.registry_path)->at(1);
  const auto updated = update_project(state_, watch_, "b", Json::object());
  ASSERT_TRUE(updated) << updated.error().message;
  EXPECT_NE(updated->project.updated_at, kOldTime);
  EXPECT_EQ(updated->project.updated_at.size(), 24u);
  expected.updated_at = updated->project.updated_at;
  EXPECT_EQ(updated->project, expected);
  EXPECT_EQ(load_projects(state_.registry_path)->at(1), expected);
}

TEST_F(ProjectCommands, UpdateOfTheFolderKeepsTheStoredExclusionsUnchecked) {
  write_registry();
  // p3 has no "old" folder. The update still succeeds, because exclusions are checked against the
  // disk only when the input gives them; update_missing_exclusion in the table below shows the
  // other side.
  const auto updated = update_project(state_, watch_, "b",
                                      Json{{"folderPath", folder("p3")}, {"name", " renamed "}});
  ASSERT_TRUE(updated) << updated.error().message;
  EXPECT_EQ(updated->project.folder_path, folder("p3"));
  EXPECT_EQ(updated->project.name, "renamed");
  EXPECT_EQ(updated->project.excluded_markdown_folders, std::vector<std::string>{"old"});
  EXPECT_EQ(load_projects(state_.registry_path)->at(1), updated->project);
}

TEST_F(ProjectCommands, UpdateAnswersTheTidiedRecordWhileTheFileGetsItNormalised) {
  // An older shape of input: a bare array instead of an object with "projects", and a record
  // without enabled, exclusions or updatedAt. Its path contains "/./" and ends in a slash.
  dir_.write_file("data/projects.json",
                  R"([{"id": "a", "name": "n", "folderPath": ")" + dir_.path().string() +
                      R"(/./p1/", "createdAt": "2020-01-01T00:00:00.000Z"}])");
  const auto updated = update_project(state_, watch_, "a", Json{{"enabled", false}});
  ASSERT_TRUE(updated) << updated.error().message;
  // The answer repeats the folder as it was stored, since the input did not give one. Reading the
  // registry again gives the plain path to p1.
  EXPECT_EQ(updated->project.folder_path, dir_.path().string() + "/./p1/");
  EXPECT_FALSE(updated->project.enabled);
  EXPECT_EQ(load_projects(state_.registry_path)->at(0).folder_path, folder("p1"));
}

TEST_F(ProjectCommands, DeleteAnswersTheRemovedRecordAndLeavesTheFolder) {
  write_registry();
  // Taken before the deletion, when the record can still be read from the file.
  const Project stored = load_projects(state_.registry_path)->at(0);
  const auto deleted = delete_project(state_, watch_, "a");
  ASSERT_TRUE(deleted) << deleted.error().message;
  EXPECT_EQ(deleted->project, stored);
  const auto left = load_projects(state_.registry_path);
  ASSERT_EQ(left->size(), 1u);
  EXPECT_EQ(left->at(0).id, "b");
  // Only the registration goes; the user's folder stays on the disk.
  EXPECT_TRUE(std::filesystem::is_directory(folder("p1")));
  EXPECT_EQ(Json::parse(registry_text())["zeta"], Json({1, 2}));
}

enum class Operation { create, update, remove };

struct FailureCase {
  const char* name;
  Operation operation;
  // Not used by create, whose rows leave it empty.
  const char* id;
  const char* input;  // JSON text; $DIR stands for the folder that holds p1, p2 and p3
  const char* message;
  std::uint16_t status;
  // Selects a registry that cannot be loaded. The message is then compared as a prefix only,
  // because the detail after it is not fixed here.
  bool malformed_registry = false;
};

// WithParamInterface adds the table's parameter to the existing fixture, so the rows share its
// folders, registry and watch.
class ProjectCommandFailures : public ProjectCommands,
                               public testing::WithParamInterface<FailureCase> {};

TEST_P(ProjectCommandFailures, AnswerTheErrorAndLeaveTheRegistryUntouched) {
  const FailureCase& c = GetParam();
  if (c.malformed_registry) {
    // This is well-formed JSON whose record is wrong, so the failure comes from checking the
    // contents and not from parsing.
    dir_.write_file("data/projects.json", R"({"projects": [{"enabled": 1}]})");
  } else {
    write_registry();
  }
  const std::string before = registry_text();
  // A save that wrote identical text would pass the comparison of the contents, but it would move
  // this time.
  const auto before_time = std::filesystem::last_write_time(state_.registry_path);
  // Most changes in the table aim at "a", so a failed one that still touched the watch would be
  // noticed below.
  watch_.watched = "a";

  std::string input = c.input;
  if (const auto at = input.find("$DIR"); at != std::string::npos) {
    // Replaces the first $DIR only, which is enough as no row has more than one.
    input.replace(at, 4, dir_.path().string());
  }
  // Runs for deletions too, although they ignore the value; their rows say "null" because an empty
  // text would not parse.
  const Json value = Json::parse(input);
  shell::CommandResult<ProjectResponse> result;
  switch (c.operation) {
    case Operation::create:
      result = create_project(state_, value);
      break;
    case Operation::update:
      result = update_project(state_, watch_, c.id, value);
      break;
    case Operation::remove:
      result = delete_project(state_, watch_, c.id);
      break;
  }
  ASSERT_FALSE(result);
  // For example, "Invalid projects config: " must start the message, and whatever follows is
  // accepted.
  if (c.malformed_registry) {
    EXPECT_TRUE(result.error().message.starts_with(c.message)) << result.error().message;
  } else {
    EXPECT_EQ(result.error().message, c.message);
  }
  EXPECT_EQ(result.error().status, c.status);
  EXPECT_EQ(registry_text(), before);
  EXPECT_EQ(std::filesystem::last_write_time(state_.registry_path), before_time);
  EXPECT_TRUE(watch_.watched_records.empty());
  EXPECT_EQ(watch_.stops, 0);
}

// Ids are compared exactly: "A" does not find "a", and " a" is not trimmed, which gives the
// message its two blanks. The folder "$DIR/p2/" counts as registered although the registry has it
// without the slash. The rows on a malformed registry expect 500, whereas bad input gives 400 and
// an unknown id 404.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectCommandFailures,
    testing::Values(
        FailureCase{"create_without_input", Operation::create, "", "null", "name is required", 400},
        FailureCase{"create_registered_folder", Operation::create, "",
                    R"({"name": "n", "folderPath": "$DIR/p2/"})",
                    "folderPath is already registered", 400},
        FailureCase{
            "create_bad_exclusion", Operation::create, "",
            R"({"name": "n", "folderPath": "$DIR/p3", "excludedMarkdownFolders": ["../x"]})",
            "excludedMarkdownFolders contains an invalid path: ../x", 400},
        FailureCase{"update_unknown_id", Operation::update, "A", "{}", "Project not found: A", 404},
        FailureCase{"update_bad_enabled", Operation::update, "a", R"({"enabled": "no"})",
                    "enabled must be a boolean", 400},
        FailureCase{"update_missing_exclusion", Operation::update, "a",
                    R"({"excludedMarkdownFolders": ["gone"]})",
                    "excludedMarkdownFolders path does not exist: gone", 400},
        FailureCase{"delete_unknown_id", Operation::remove, " a", "null", "Project not found:  a",
                    404},
        FailureCase{"create_on_malformed", Operation::create, "",
                    R"({"name": "n", "folderPath": "/"})", "Invalid projects config: ", 500, true},
        FailureCase{"update_on_malformed", Operation::update, "a", "{}",
                    "Invalid projects config: ", 500, true},
        FailureCase{"delete_on_malformed", Operation::remove, "a", "null",
                    "Invalid projects config: ", 500, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProjectCommands, UpdatingTheWatchedProjectRewatchesItWithTheNewRecord) {
  write_registry();
  watch_.watched = "b";
  watch_.watch_failure = "cannot watch";  // not reported: the update stands
  const auto updated =
      update_project(state_, watch_, "b", Json{{"excludedMarkdownFolders", {"docs"}}});
  ASSERT_TRUE(updated) << updated.error().message;
  ASSERT_EQ(watch_.watched_records.size(), 1u);
  // The watch gets the record as updated, with the new exclusions, and not the one it was started
  // with.
  EXPECT_EQ(watch_.watched_records[0], updated->project);
  // The new watch is requested directly, without a stop before it.
  EXPECT_EQ(watch_.stops, 0);
}

TEST_F(ProjectCommands, DisablingTheWatchedProjectStopsTheWatch) {
  write_registry();
  watch_.watched = "b";
  ASSERT_TRUE(update_project(state_, watch_, "b", Json{{"enabled", false}}));
  // A disabled project is not watched again with its new record; the watch just ends.
  EXPECT_EQ(watch_.stops, 1);
  EXPECT_TRUE(watch_.watched_records.empty());
}

TEST_F(ProjectCommands, ChangingAnotherProjectLeavesTheWatchAlone) {
  write_registry();
  watch_.watched = "b";
  // Enabling, disabling and deleting "a" in turn must all pass by the watch, which belongs to "b".
  ASSERT_TRUE(update_project(state_, watch_, "a", Json{{"enabled", true}}));
  ASSERT_TRUE(update_project(state_, watch_, "a", Json{{"enabled", false}}));
  ASSERT_TRUE(delete_project(state_, watch_, "a"));
  EXPECT_EQ(watch_.stops, 0);
  EXPECT_TRUE(watch_.watched_records.empty());
}

TEST_F(ProjectCommands, DeletingTheWatchedProjectStopsTheWatch) {
  write_registry();
  watch_.watched = "a";
  ASSERT_TRUE(delete_project(state_, watch_, "a"));
  EXPECT_EQ(watch_.stops, 1);
}

TEST_F(ProjectCommands, ALockLeftByAnExceptionIsPoisonedForTheRestOfTheRun) {
  write_registry();
  try {
    // The exception destroys this guard while the stack unwinds, and that is what poisons the
    // lock: the registry might have been left half changed.
    auto guard = state_.registry_lock.lock();
    ASSERT_TRUE(guard);
    throw std::runtime_error("failed half-way");
  } catch (const std::runtime_error&) {
  }
  const std::string before = registry_text();
  // The braces run all three commands before the loop checks the first result, so each of them
  // meets the same poisoned lock.
  for (const auto& result :
       {create_project(state_, Json{{"name", "n"}, {"folderPath", folder("p3")}}),
        update_project(state_, watch_, "a", Json::object()), delete_project(state_, watch_, "a")}) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "Registry lock poisoned");
    EXPECT_EQ(result.error().status, 500);
  }
  EXPECT_EQ(registry_text(), before);
  EXPECT_TRUE(list_projects(state_));  // reading takes no lock
}

TEST_F(ProjectCommands, ALockReleasedNormallyStaysUsable) {
  { auto guard = state_.registry_lock.lock(); }
  // The guard above left its scope without an exception, so the lock can be taken again.
  EXPECT_FALSE(state_.registry_lock.poisoned());
  EXPECT_TRUE(create_project(state_, Json{{"name", "n"}, {"folderPath", folder("p3")}}));
}

// The commands as the dispatcher reaches them: managed values and arguments in table order.
class ProjectRoutes : public ProjectCommands {
 protected:
  ProjectRoutes() {
    add_project_commands(routes_);
    // A second AppState on the same registry path, so files written through the fixture are what
    // the handlers read. Its lock is separate from the one in state_.
    managed_.manage(std::make_shared<AppState>(state_.registry_path));
    // Registered under the interface, the type by which the commands ask for it. This is another
    // object than watch_, which therefore records nothing in these tests.
    managed_.manage_as<ProjectWatch>(std::make_shared<FakeWatch>());
  }

  shell::Reply call(const char* name, Json args) {
    const shell::CommandRoute* route = routes_.find(name);
    EXPECT_NE(route, nullptr) << name;
    // Checked on each call, so the tests below cover the mode of all four routes as they go.
    EXPECT_EQ(route->mode, shell::CommandMode::sync);
    const shell::CommandCall invocation(name, std::move(args), managed_, app_);
    return route->handler(invocation);
  }

  shell::CommandRoutes routes_;
  shell::ManagedState managed_;
  testing_support::FakeAppHandle app_;
};

TEST_F(ProjectRoutes, CreateListUpdateDelete) {
  const auto created =
      call("create_project", {{"input", {{"name", "n"}, {"folderPath", folder("p1")}}}});
  ASSERT_TRUE(created) << created.error();
  const std::string id = (*created)["project"]["id"];
  EXPECT_EQ((*created)["project"]["folderPath"], folder("p1"));

  const auto listed = call("list_projects", Json::object());
  ASSERT_TRUE(listed);
  // Compares whole records, so listing must give exactly what creating answered.
  EXPECT_EQ((*listed)["projects"], OrderedJson::array({(*created)["project"]}));

  const auto updated = call("update_project", {{"id", id}, {"input", {{"name", "m"}}}});
  ASSERT_TRUE(updated) << updated.error();
  EXPECT_EQ((*updated)["project"]["name"], "m");

  // An argument the command does not know is ignored.
  const auto deleted = call("delete_project", {{"id", id}, {"extra", 1}});
  ASSERT_TRUE(deleted) << deleted.error();
  // The removed record carries the name from the update, so the deletion worked on the saved
  // state.
  EXPECT_EQ((*deleted)["project"]["name"], "m");
}

TEST_F(ProjectRoutes, ACreateWithoutInputFailsItsValidation) {
  const auto reply = call("create_project", Json::object());
  ASSERT_FALSE(reply);
  // A missing input reaches the command and fails its validation, which gives an object with a
  // status. A missing id, in the next test, is refused earlier with a plain string.
  EXPECT_EQ(reply.error(), Json::parse(R"({"error": "name is required", "status": 400})"));
}

TEST_F(ProjectRoutes, UpdateAndDeleteWithoutIdAreRejectedBeforeTheRegistryIsRead) {
  // This registry cannot be parsed. If a command read it first, the error would be an object with
  // status 500 instead of a string about the id.
  dir_.write_file("data/projects.json", "[");
  for (const char* name : {"update_project", "delete_project"}) {
    for (const Json& args : {Json::object(), Json{{"id", 5}}, Json{{"id", nullptr}}}) {
      const auto reply = call(name, args);
      ASSERT_FALSE(reply);
      ASSERT_TRUE(reply.error().is_string()) << reply.error();
      EXPECT_NE(reply.error().get<std::string>().find("id"), std::string::npos);
    }
  }
  // Confirms that the file is indeed unreadable, without which the checks above would prove
  // little.
  const auto listed = call("list_projects", Json::object());
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error()["status"], 500);
}

}  // namespace
}  // namespace vorlin::projects

namespace vorlin::projects {
namespace {

// A registry nested too deep or too long is refused as invalid, by reading and by every change,
// and stays byte for byte as it was: a save would write it out again, indented at every level.
TEST_F(ProjectCommands, RegistriesNestedTooDeepOrTooLargeAreRefusedAndLeftAlone) {
  // Puts the value beside the projects, under a key that is only carried along, so the limits are
  // shown to cover the whole file.
  const auto under_unknown_key = [](std::string value) {
    return R"({"projects": [], "other": )" + value + "}";
  };
  // Gives depth opening brackets and as many closing ones. The object around them adds one level,
  // so nested(255) makes a file of 256 levels, the deepest allowed, and nested(256) one of 257.
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  struct Case {
    const char* name;
    std::string file;
    const char* failure;  // nullptr: read and saved
  };
  // For the exact sizes, the length of the file with an empty string is subtracted from the limit,
  // and that many letters fill it up to the byte. At the limit the file can still be read, but one
  // more record would push it over, so the save is refused; one byte more and the reading fails
  // too.
  const std::vector<Case> cases{
      {"256 levels", under_unknown_key(nested(255)), nullptr},
      {"257 levels", under_unknown_key(nested(256)),
       "Invalid projects config: the file nests deeper than 256 levels"},
      {"5,000 levels", under_unknown_key(nested(5000)),
       "Invalid projects config: the file nests deeper than 256 levels"},
      {"100,000 levels", under_unknown_key(nested(100000)),
       "Invalid projects config: the file nests deeper than 256 levels"},
      {"under the size limit",
       under_unknown_key('"' + std::string(kMaxRegistryBytes / 2, 'a') + '"'), nullptr},
      {"at the size limit: read, but a change would pass it",
       under_unknown_key(
           '"' + std::string(kMaxRegistryBytes - under_unknown_key("\"\"").size(), 'a') + '"'),
       "Projects config would be larger than 1 MiB; nothing was saved"},
      {"a byte over it",
       under_unknown_key(
           '"' + std::string(kMaxRegistryBytes + 1 - under_unknown_key("\"\"").size(), 'a') + '"'),
       "Invalid projects config: the file is larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(state_.registry_path.parent_path());
    // Written anew for each case, since a successful creation changes the file.
    dir_.write_file("data/projects.json", c.file);
    // Listed before the creation, so it sees the case's own file.
    const auto listed = list_projects(state_);
    const auto created = create_project(state_, Json{{"name", "n"}, {"folderPath", folder("p3")}});
    if (c.failure == nullptr) {
      EXPECT_TRUE(listed);
      ASSERT_TRUE(created) << created.error().message;
      // After the save, the carried-along value must still equal the one in the original text,
      // down to its deepest level.
      EXPECT_EQ(load_registry(state_.registry_path)->other_members.at("other"),
                OrderedJson::parse(c.file)["other"]);
      continue;
    }
    ASSERT_FALSE(created);
    EXPECT_EQ(created.error().status, 500);
    EXPECT_EQ(created.error().message, c.failure);
    // Reading may succeed while the change fails, as it does at the size limit; otherwise both
    // must give the same message.
    if (listed) {
      EXPECT_LE(c.file.size(), kMaxRegistryBytes);
    } else {
      EXPECT_EQ(listed.error().message, c.failure);
    }
    EXPECT_EQ(registry_text(), c.file);
  }
}

}  // namespace
}  // namespace vorlin::projects
