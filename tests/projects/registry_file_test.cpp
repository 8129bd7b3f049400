/*
 * Checks reading, writing and locating the project registry against real files in a temporary
 * folder. A table of file contents goes through load_projects, and each outcome is compared as
 * JSON or by the start of its error message. The save tests compare the written text exactly or
 * parse it back; two of them first pass a file through load_registry, which shows which tidying
 * happens at load and which at save. The last table sets an environment variable for the whole
 * process, so its fixture clears it after each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "projects/registry.h"
#include "support/temp_dir.h"

namespace vorlin::projects {
namespace {

using testing_support::read_file;
using testing_support::TempDir;

// Accepts lower-case hex only. Index 14 is the first digit of the third group, where a version 4
// UUID holds its version: in "0b3c5d2e-7f41-4a8b-..." it is the 4 after the second dash.
bool is_uuid_v4(const std::string& text) {
  // The length is tested first, so that reading index 14 stays within the text.
  if (text.size() != 36 || text[14] != '4') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Matches the text against a pattern in which d stands for one digit and every other character
// stands for itself. Only the shape is checked, so a month of 13 would pass, but an offset such as
// +00:00 in place of Z would not.
bool is_rfc3339_millis(const std::string& text) {
  static constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd.dddZ";
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd' ? !(text[i] >= '0' && text[i] <= '9') : text[i] != shape[i]) return false;
  }
  return true;
}

// One row of the load table. Each row sets either records or failure and leaves the other null.
struct LoadCase {
  const char* name;
  std::optional<std::string> file;  // none: no file at all
  // The records read, as the JSON of a ProjectList, or the start of the failure's message.
  const char* records;
  // Null means the load must succeed. Otherwise only the beginning of the message is compared,
  // which leaves the parser's own details after the prefix free to change.
  const char* failure;
};

class LoadRegistry : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadRegistry, ReadsRecordsOrFails) {
  const LoadCase& c = GetParam();
  TempDir dir;
  const auto path = dir / "projects.json";
  // This tests whether a text was given, not whether it has any length: "" still makes a file,
  // which keeps the cases "empty" and "no_file" apart.
  if (c.file) dir.write_file("projects.json", *c.file);
  const auto loaded = load_projects(path);
  if (c.failure == nullptr) {
    ASSERT_TRUE(loaded) << loaded.error().message;
    // Both sides are compared as parsed values, so the line breaks and indentation in the expected
    // texts do not matter.
    EXPECT_EQ(Json(ProjectList{*loaded}), Json::parse(c.records));
  } else {
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().status, 500);
    EXPECT_TRUE(loaded.error().message.starts_with(c.failure)) << loaded.error().message;
  }
  // Loading must neither create a missing file nor remove one it could not read, so this is
  // checked after failures too.
  EXPECT_EQ(std::filesystem::exists(path), c.file.has_value());
}

constexpr const char* kEmpty = R"({"projects": []})";
constexpr const char* kInvalid = "Invalid projects config: ";

// A record with every key given, and the same record after tidying.
constexpr const char* kFullRecord =
    R"({"id":"a1","name":"  Notes ","folderPath":" /w/notes ","enabled":false,
        "excludedMarkdownFolders":["docs/archive"," \\docs\\archive\\",""],
        "createdAt":"2026-01-02T03:04:05.678Z","updatedAt":"2026-02-02T03:04:05.678Z"})";
// The name and folder lose their outer blanks. The exclusion " \docs\archive\" becomes
// docs/archive, which repeats the first entry and is dropped, as is the empty one.
constexpr const char* kFullRecordRead =
    R"({"projects":[{"id":"a1","name":"Notes","folderPath":"/w/notes","enabled":false,
        "excludedMarkdownFolders":["docs/archive"],"createdAt":"2026-01-02T03:04:05.678Z",
        "updatedAt":"2026-02-02T03:04:05.678Z"}]})";
// What an empty object reads as. The id and times stay empty here because they are filled in at
// save, not at load.
constexpr const char* kDefaults =
    R"({"projects":[{"id":"","name":"","folderPath":"","enabled":true,
        "excludedMarkdownFolders":[],"createdAt":"","updatedAt":""}]})";

// Valid JSON without a projects array reads as an empty registry, whereas text that does not parse
// is an error, even when the bad number lies outside the records. Within the array the reader is
// strict: one bad element or wrongly typed field fails the whole load, so [{}, 7] does not yield
// its good first record. The array form takes its values by position, in the order id, name,
// folderPath, enabled, excludedMarkdownFolders, createdAt, updatedAt; trailing ones may be left
// out, but an eighth is an error. An empty updatedAt takes the value of createdAt.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadRegistry,
    testing::Values(
        LoadCase{"no_file", std::nullopt, kEmpty, nullptr}, LoadCase{"empty", "", kEmpty, nullptr},
        LoadCase{"white_space", " \n\t\u3000 ", kEmpty, nullptr},
        LoadCase{"null", "null", kEmpty, nullptr}, LoadCase{"number", "42", kEmpty, nullptr},
        LoadCase{"text", "\"projects\"", kEmpty, nullptr},
        LoadCase{"empty_object", "{}", kEmpty, nullptr},
        LoadCase{"projects_null", R"({"projects": null})", kEmpty, nullptr},
        LoadCase{"projects_object", R"({"projects": {"id": "a"}})", kEmpty, nullptr},
        LoadCase{"full_record", std::string("{\"projects\": [") + kFullRecord + "]}",
                 kFullRecordRead, nullptr},
        LoadCase{"bare_array", std::string("[") + kFullRecord + "]", kFullRecordRead, nullptr},
        LoadCase{"empty_record", R"([{}])", kDefaults, nullptr},
        LoadCase{"unknown_keys_ignored", R"([{"id": "a", "colour": "red", "ID": 5}])",
                 R"({"projects":[{"id":"a","name":"","folderPath":"","enabled":true,
                     "excludedMarkdownFolders":[],"createdAt":"","updatedAt":""}]})",
                 nullptr},
        LoadCase{"updated_at_from_created_at", R"([{"createdAt": "2026-01-02T03:04:05.678Z"}])",
                 R"({"projects":[{"id":"","name":"","folderPath":"","enabled":true,
                     "excludedMarkdownFolders":[],"createdAt":"2026-01-02T03:04:05.678Z",
                     "updatedAt":"2026-01-02T03:04:05.678Z"}]})",
                 nullptr},
        LoadCase{"array_form_partial", R"([["a1", " Notes "]])",
                 R"({"projects":[{"id":"a1","name":"Notes","folderPath":"","enabled":true,
                     "excludedMarkdownFolders":[],"createdAt":"","updatedAt":""}]})",
                 nullptr},
        LoadCase{"array_form_full",
                 R"([["a1", "N", "/w", false, ["b", "a"], "2026-01-02T03:04:05.678Z", ""]])",
                 R"({"projects":[{"id":"a1","name":"N","folderPath":"/w","enabled":false,
                     "excludedMarkdownFolders":["a","b"],"createdAt":"2026-01-02T03:04:05.678Z",
                     "updatedAt":"2026-01-02T03:04:05.678Z"}]})",
                 nullptr},
        LoadCase{"array_form_too_long", R"([["a", "b", "/c", true, [], "", "", "extra"]])", nullptr,
                 kInvalid},
        LoadCase{"array_form_wrong_type", R"([["a", 3]])", nullptr, kInvalid},
        LoadCase{"enabled_null", R"([{"enabled": null}])", nullptr, kInvalid},
        LoadCase{"name_number", R"([{"name": 5}])", nullptr, kInvalid},
        LoadCase{"exclusions_null", R"([{"excludedMarkdownFolders": null}])", nullptr, kInvalid},
        LoadCase{"exclusions_of_numbers", R"([{"excludedMarkdownFolders": [1]}])", nullptr,
                 kInvalid},
        LoadCase{"element_a_text", R"({"projects": ["a"]})", nullptr, kInvalid},
        LoadCase{"second_element_bad", R"([{}, 7])", nullptr, kInvalid},
        LoadCase{"malformed", "{\"projects\": [", nullptr, kInvalid},
        LoadCase{"trailing_text", "{} x", nullptr, kInvalid},
        LoadCase{"number_too_large", R"({"projects": [], "size": 1e999})", nullptr, kInvalid},
        LoadCase{"not_utf8", "{\"projects\": [{\"name\": \"\xff\"}]}", nullptr,
                 "stream did not contain valid UTF-8"}),
    [](const auto& p) { return std::string(p.param.name); });

// Only an absent file counts as an empty registry. Something that exists at the path but cannot be
// read must be reported.
TEST(LoadRegistryFailure, AFolderInPlaceOfTheFileIsAReadFailure) {
  TempDir dir;
  dir.make_dir("projects.json");
  const auto loaded = load_projects(dir / "projects.json");
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().status, 500);
  EXPECT_NE(loaded.error().message.find("os error"), std::string::npos) << loaded.error().message;
}

// Here the parent folders are absent as well as the file, and that must not turn into a read
// error.
TEST(LoadRegistryFailure, AMissingFolderOnTheWayIsAnEmptyRegistry) {
  TempDir dir;
  const auto loaded = load_projects(dir / "no" / "such" / "projects.json");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->empty());
}

// Sets the id and both times, which a save would otherwise generate, so that the written text is
// the same on every run.
Project sample_project() {
  Project project;
  project.id = "0b3c5d2e-7f41-4a8b-9c1d-2e3f4a5b6c7d";
  project.name = "Notes";
  project.folder_path = "/home/u/notes";
  project.created_at = "2026-01-02T03:04:05.678Z";
  project.updated_at = "2026-01-02T03:04:05.678Z";
  return project;
}

TEST(SaveRegistry, WritesTheGoldenTextForOneProject) {
  TempDir dir;
  // The data folder does not exist yet, so the save has to create it.
  const auto path = dir / "data" / "projects.json";
  ASSERT_TRUE(save_projects(path, ProjectRegistry{{sample_project()}, {}}));
  EXPECT_EQ(read_file(path),
            "{\n"
            "  \"projects\": [\n"
            "    {\n"
            "      \"id\": \"0b3c5d2e-7f41-4a8b-9c1d-2e3f4a5b6c7d\",\n"
            "      \"name\": \"Notes\",\n"
            "      \"folderPath\": \"/home/u/notes\",\n"
            "      \"enabled\": true,\n"
            "      \"excludedMarkdownFolders\": [],\n"
            "      \"createdAt\": \"2026-01-02T03:04:05.678Z\",\n"
            "      \"updatedAt\": \"2026-01-02T03:04:05.678Z\"\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

// The projects key is written even when there are no records, and the file still ends with a
// newline.
TEST(SaveRegistry, WritesAnEmptyRegistryAsAnEmptyArray) {
  TempDir dir;
  ASSERT_TRUE(save_projects(dir / "projects.json", ProjectRegistry{}));
  EXPECT_EQ(read_file(dir / "projects.json"), "{\n  \"projects\": []\n}\n");
}

TEST(SaveRegistry, KeepsOtherMembersInKeyOrderBeforeTheRecords) {
  TempDir dir;
  const auto path = dir.write_file(
      "projects.json",
      R"({"version": 2, "projects": [["0b3c5d2e-7f41-4a8b-9c1d-2e3f4a5b6c7d", "Ünïcode ✓",
          "/home/u/notes/", false, ["b", "a/"], "2026-01-02T03:04:05.678Z"]],
          "alpha": {"z": "\u00e9", "a": [], "m": {}}})");
  // load_registry carries the members beside projects along with the records; saving from the
  // records alone would lose alpha and version.
  auto registry = load_registry(path);
  ASSERT_TRUE(registry) << registry.error().message;
  ASSERT_TRUE(save_projects(path, std::move(*registry)));
  EXPECT_EQ(read_file(path),
            "{\n"
            "  \"alpha\": {\n"
            "    \"z\": \"é\",\n"
            "    \"a\": [],\n"
            "    \"m\": {}\n"
            "  },\n"
            "  \"version\": 2,\n"
            "  \"projects\": [\n"
            "    {\n"
            "      \"id\": \"0b3c5d2e-7f41-4a8b-9c1d-2e3f4a5b6c7d\",\n"
            "      \"name\": \"Ünïcode ✓\",\n"
            "      \"folderPath\": \"/home/u/notes\",\n"
            "      \"enabled\": false,\n"
            "      \"excludedMarkdownFolders\": [\n"
            "        \"a\",\n"
            "        \"b\"\n"
            "      ],\n"
            "      \"createdAt\": \"2026-01-02T03:04:05.678Z\",\n"
            "      \"updatedAt\": \"2026-01-02T03:04:05.678Z\"\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

TEST(SaveRegistry, FillsMissingIdAndTimesAndNormalisesTheFolder) {
  TempDir dir;
  const auto path =
      dir.write_file("projects.json",
                     R"([{"name": "n", "folderPath": " /work/./docs/../docs/ "}, {"id": "keep"}])");
  auto registry = load_registry(path);
  ASSERT_TRUE(registry);
  // Loading only trims the blanks. The dot segments are resolved by the save: "." is dropped,
  // "docs/.." cancels out and the last slash goes, which leaves /work/docs.
  EXPECT_EQ(registry->projects[0].folder_path, "/work/./docs/../docs/");
  ASSERT_TRUE(save_projects(path, std::move(*registry)));

  const auto saved = Json::parse(read_file(path));
  ASSERT_EQ(saved.size(), 1u);  // a bare array becomes an object with "projects" alone
  const Json& first = saved["projects"][0];
  EXPECT_TRUE(is_uuid_v4(first["id"])) << first["id"];
  EXPECT_TRUE(is_rfc3339_millis(first["createdAt"])) << first["createdAt"];
  EXPECT_EQ(first["updatedAt"], first["createdAt"]);
  EXPECT_EQ(first["folderPath"], "/work/docs");
  const Json& second = saved["projects"][1];
  EXPECT_EQ(second["id"], "keep");
  // A record without a folder keeps an empty one; normalising must not turn it into "." or the
  // current folder.
  EXPECT_EQ(second["folderPath"], "");
  EXPECT_NE(saved["projects"][0]["id"], saved["projects"][1]["id"]);
}

TEST(SaveRegistry, AFailedWriteIsA500AndLeavesTheTargetAlone) {
  TempDir dir;
  // A folder in place of the file: the final rename cannot replace it.
  dir.write_file("projects.json/keep.txt", "x");
  const auto saved = save_projects(dir / "projects.json", ProjectRegistry{{sample_project()}, {}});
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().status, 500);
  // The failed save must not have cleared the path to make room for the new file.
  EXPECT_EQ(read_file(dir / "projects.json" / "keep.txt"), "x");
}

struct LocationCase {
  const char* name;
  // None means unset, which is a separate case from set but empty.
  std::optional<std::string> variable;
  std::optional<std::string> path;  // none: the default location
};

class RegistryLocation : public testing::TestWithParam<LocationCase> {
 protected:
  // The environment outlives a single test, so a value left behind would redirect later tests that
  // look up the registry's location.
  void TearDown() override { ::unsetenv("VORLIN_PROJECTS_CONFIG"); }
};

TEST_P(RegistryLocation, UsesTheTrimmedVariableOrTheDefault) {
  const LocationCase& c = GetParam();
  if (c.variable) {
    ::setenv("VORLIN_PROJECTS_CONFIG", c.variable->c_str(), 1);
  } else {
    ::unsetenv("VORLIN_PROJECTS_CONFIG");
  }
  const std::filesystem::path app_data = "/home/u/.local/share/com.velmora.vorlin";
  EXPECT_EQ(projects_config_path(app_data),
            c.path ? std::filesystem::path(*c.path) : app_data / "projects.json");
}

// Only the ends are trimmed, so the blank inside "my projects.json" stays. A value that is blank
// or not valid UTF-8 gives the default location, and a relative path comes back as it is, not made
// absolute.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistryLocation,
    testing::Values(LocationCase{"unset", std::nullopt, std::nullopt},
                    LocationCase{"empty", "", std::nullopt},
                    LocationCase{"blanks", "  \t ", std::nullopt},
                    LocationCase{"trimmed", "  /tmp/my projects.json\n", "/tmp/my projects.json"},
                    LocationCase{"relative", "conf/p.json", "conf/p.json"},
                    LocationCase{"not_unicode", "/tmp/\xff.json", std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorlin::projects
