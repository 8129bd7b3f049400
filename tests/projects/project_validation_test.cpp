/*
 * Runs project validation against a real temporary folder tree, because its answers depend on
 * which folders and files exist. Each ValidateInput row is expanded with the tree's path, parsed,
 * validated against two registered records, and compared either with the fields that were set or
 * with a message and status 400. The Create suite passes no target; the Exclusions and Update
 * suites pass one. Rows rely on exact folder names in ValidationFolders and on the ids in its
 * records, so changing either can alter what a row proves. A smaller table covers the conversion
 * of JSON values to text.
 */
#include "projects/project_validation.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace vorlin::projects {
namespace {

using testing_support::TempDir;
using namespace std::string_literals;

struct TextCase {
  const char* value;  // JSON text, or nullptr for an absent value
  const char* text;
};

class ValueToText : public testing::TestWithParam<TextCase> {};

TEST_P(ValueToText, ReadsByTruthiness) {
  if (GetParam().value == nullptr) {
    EXPECT_EQ(value_to_text(nullptr), GetParam().text);
  } else {
    const Json value = Json::parse(GetParam().value);
    EXPECT_EQ(value_to_text(&value), GetParam().text);
  }
}

// An absent value, null, false, either zero and the empty string all become empty text, but an
// empty array does not. A string comes back without quotes and with its blanks kept, so trimming
// is left to the caller. Arrays and objects come back as compact JSON: keys are sorted, which
// moves "a" before "b", and "é" stays unescaped.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueToText,
    testing::Values(TextCase{nullptr, ""}, TextCase{"null", ""}, TextCase{"false", ""},
                    TextCase{"0", ""}, TextCase{"0.0", ""}, TextCase{"-0.0", ""},
                    TextCase{"\"\"", ""}, TextCase{"\" x \"", " x "}, TextCase{"true", "true"},
                    TextCase{"12", "12"}, TextCase{"-1.5", "-1.5"}, TextCase{"[\"x\"]", "[\"x\"]"},
                    TextCase{"{\"b\": 1, \"a\": \"é\"}", "{\"a\":\"é\",\"b\":1}"},
                    TextCase{"[]", "[]"}));

// A real folder tree: the project being worked on, a registered neighbour and a plain file.
class ValidationFolders {
 public:
  // "fresh" belongs to no record, so it is the folder a create can accept. "other" is registered
  // while "Other" is not, which lets a row show that letter case separates two folders.
  ValidationFolders() {
    for (const char* folder : {"proj/docs/a", "proj/a", "proj/b", "other", "Other", "fresh/x"}) {
      dir_.make_dir(folder);
    }
    dir_.write_file("proj/notes.txt", "x");
    dir_.write_file("file.txt", "x");
  }

  // The text with $ROOT replaced by the tree's folder, and $REL by the same without its "/".
  std::string expand(std::string text) const {
    const std::string root = dir_.path().string();
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"$ROOT", root}, {"$REL", root.substr(1)}}) {
      // The search resumes after the inserted value, so a folder path that happened to contain the
      // mark could not be replaced again and again.
      for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
        text.replace(at, mark.size(), value);
        at += value.size();
      }
    }
    return text;
  }

  // The neighbour's path carries blanks and a final slash on purpose: the duplicate check must
  // still match it with "$ROOT//other/./". The target's id is the one the update modes pass, which
  // is how a project may keep its own folder.
  std::vector<Project> records() const {
    Project neighbour;
    neighbour.id = "n1";
    neighbour.folder_path = expand(" $ROOT/other/ ");
    Project target;
    target.id = "t1";
    target.folder_path = expand("$ROOT/proj");
    return {neighbour, target};
  }

 private:
  TempDir dir_;
};

// Writes only the fields that hold a value, so "{}" means an update touches nothing. The test on
// enabled asks whether it is present, not whether it is true, and an explicit false is therefore
// kept.
Json result_json(const ValidatedProjectInput& input) {
  Json out = Json::object();
  if (input.name) out["name"] = *input.name;
  if (input.folder_path) out["folderPath"] = *input.folder_path;
  if (input.enabled) out["enabled"] = *input.enabled;
  if (input.excluded_markdown_folders)
    out["excludedMarkdownFolders"] = *input.excluded_markdown_folders;
  return out;
}

// create passes no target. The two update modes pass target "t1", with its folder or with an empty
// one.
enum class Mode { create, update, update_without_folder };

struct ValidationCase {
  const char* name;
  Mode mode;
  const char* input;   // JSON text, $ROOT expanded
  const char* result;  // the validated fields as JSON, or nullptr when it fails
  // A std::string rather than a pointer because one expected message contains a NUL, which would
  // end a C string early.
  std::string message;
};

class ValidateInput : public testing::TestWithParam<ValidationCase> {};

TEST_P(ValidateInput, ChecksInOrder) {
  const ValidationCase& c = GetParam();
  const ValidationFolders folders;
  std::optional<ValidationTarget> target;
  if (c.mode != Mode::create) {
    target = ValidationTarget{"t1", c.mode == Mode::update ? folders.expand("$ROOT/proj") : ""};
  }
  const Json input = Json::parse(folders.expand(c.input));
  const auto validated = validate_project_input(input, target, folders.records());
  if (c.result != nullptr) {
    ASSERT_TRUE(validated) << validated.error().message;
    // Compared as parsed JSON, so key order and spacing in a row do not matter.
    EXPECT_EQ(result_json(*validated), Json::parse(folders.expand(c.result)));
  } else {
    // The streamed text is evaluated only when the assertion fails, which is exactly when
    // validated holds a value to print.
    ASSERT_FALSE(validated) << result_json(*validated);
    EXPECT_EQ(validated.error().message, folders.expand(c.message));
    EXPECT_EQ(validated.error().status, 400);
  }
}

constexpr const char* kNameRequired = "name is required";

// Rows with two faults fix the order of checks: name, then folderPath, then enabled. The number 7
// becomes the text "7", which is present but not absolute, so it gets the absolute-path message
// and not the required one. In the NUL row the part before the NUL names an existing folder, so a
// path cut short there would wrongly pass. The "minimal" row shows that enabled stays unset when
// absent, while the exclusions are set to an empty list, and that an "id" in the input is ignored.
INSTANTIATE_TEST_SUITE_P(
    Create, ValidateInput,
    testing::Values(
        ValidationCase{"no_input", Mode::create, "null", nullptr, kNameRequired},
        ValidationCase{"not_an_object", Mode::create, "[\"x\"]", nullptr, kNameRequired},
        ValidationCase{"name_zero", Mode::create, R"({"name": 0})", nullptr, kNameRequired},
        ValidationCase{"name_false", Mode::create, R"({"name": false})", nullptr, kNameRequired},
        ValidationCase{"name_blank", Mode::create, R"({"name": " \t "})", nullptr, kNameRequired},
        ValidationCase{"name_before_folder", Mode::create, R"({"name": null, "folderPath": 3})",
                       nullptr, kNameRequired},
        ValidationCase{"folder_missing", Mode::create, R"({"name": "n"})", nullptr,
                       "folderPath is required"},
        ValidationCase{"folder_blank", Mode::create, R"({"name": "n", "folderPath": "  "})",
                       nullptr, "folderPath is required"},
        ValidationCase{"folder_relative", Mode::create, R"({"name": "n", "folderPath": "proj"})",
                       nullptr, "folderPath must be an absolute path"},
        ValidationCase{"folder_home_relative", Mode::create,
                       R"({"name": "n", "folderPath": "~/proj"})", nullptr,
                       "folderPath must be an absolute path"},
        ValidationCase{"folder_number", Mode::create, R"({"name": "n", "folderPath": 7})", nullptr,
                       "folderPath must be an absolute path"},
        ValidationCase{"folder_absent_on_disk", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT/missing"})", nullptr,
                       "folderPath does not exist"},
        ValidationCase{"folder_with_nul", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT/fresh\u0000/x"})", nullptr,
                       "folderPath does not exist"},
        ValidationCase{"folder_is_a_file", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT/file.txt"})", nullptr,
                       "folderPath must be a directory"},
        ValidationCase{"folder_registered", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT//other/./"})", nullptr,
                       "folderPath is already registered"},
        ValidationCase{"folder_before_enabled", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT/other", "enabled": "yes"})", nullptr,
                       "folderPath is already registered"},
        ValidationCase{"enabled_text", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT/fresh", "enabled": "true"})", nullptr,
                       "enabled must be a boolean"},
        ValidationCase{"enabled_null", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT/fresh", "enabled": null})", nullptr,
                       "enabled must be a boolean"},
        ValidationCase{"exclusions_text", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT/fresh",
                           "excludedMarkdownFolders": "x"})",
                       nullptr, "excludedMarkdownFolders must be an array"},
        ValidationCase{"minimal", Mode::create,
                       R"({"name": "  word ", "folderPath": " $ROOT/fresh/ ", "id": "ignored"})",
                       R"({"name": "word", "folderPath": "$ROOT/fresh",
                           "excludedMarkdownFolders": []})",
                       ""},
        ValidationCase{"name_true_enabled_false", Mode::create,
                       R"({"name": true, "folderPath": "$ROOT/fresh", "enabled": false,
                           "excludedMarkdownFolders": null})",
                       R"({"name": "true", "folderPath": "$ROOT/fresh", "enabled": false,
                           "excludedMarkdownFolders": []})",
                       ""},
        ValidationCase{"other_letter_case_is_another_folder", Mode::create,
                       R"({"name": "n", "folderPath": "$ROOT/Other"})",
                       R"({"name": "n", "folderPath": "$ROOT/Other",
                           "excludedMarkdownFolders": []})",
                       ""}),
    [](const auto& p) { return std::string(p.param.name); });

// Entries are cleaned and sorted before they are checked, so the first failure follows byte order:
// "a" exists, "b/../../x" climbs out and is reported, and "zz" is never reached although it was
// listed first. Leaving the project is tested before existence: "../proj-old" is not on disk, yet
// it gets the invalid-path message. Messages quote the cleaned entry with its dot segments, so
// "docs/none/" is shown as "docs/none". Stored entries are resolved, which merges "docs/./a" with
// "docs//a". Folder "x" exists only under "fresh", so that row passes only if a new folderPath
// replaces the target's folder as root.
INSTANTIATE_TEST_SUITE_P(
    Exclusions, ValidateInput,
    testing::Values(
        ValidationCase{"sorted_unique", Mode::update,
                       R"({"excludedMarkdownFolders": ["b", "a", "a/", " \\a\\", "", 0, null]})",
                       R"({"excludedMarkdownFolders": ["a", "b"]})", ""},
        ValidationCase{"climbs_out", Mode::update,
                       R"({"excludedMarkdownFolders": ["docs/../../other"]})", nullptr,
                       "excludedMarkdownFolders contains an invalid path: docs/../../other"},
        ValidationCase{"sibling_with_common_prefix", Mode::update,
                       R"({"excludedMarkdownFolders": ["../proj-old"]})", nullptr,
                       "excludedMarkdownFolders contains an invalid path: ../proj-old"},
        ValidationCase{"missing", Mode::update, R"({"excludedMarkdownFolders": ["docs/none/"]})",
                       nullptr, "excludedMarkdownFolders path does not exist: docs/none"},
        ValidationCase{"true_is_a_name", Mode::update, R"({"excludedMarkdownFolders": [true]})",
                       nullptr, "excludedMarkdownFolders path does not exist: true"},
        ValidationCase{"with_nul", Mode::update,
                       R"({"excludedMarkdownFolders": ["docs/a\u0000x"]})", nullptr,
                       "excludedMarkdownFolders path does not exist: docs/a\0x"s},
        ValidationCase{"a_file", Mode::update, R"({"excludedMarkdownFolders": ["notes.txt"]})",
                       nullptr, "excludedMarkdownFolders path is not a directory: notes.txt"},
        ValidationCase{"first_bad_in_byte_order", Mode::update,
                       R"({"excludedMarkdownFolders": ["zz", "b/../../x", "a"]})", nullptr,
                       "excludedMarkdownFolders contains an invalid path: b/../../x"},
        // Every stored entry is the folder's own path below the project, so the listing and the
        // watcher, which compare exactly, match it.
        ValidationCase{"dot_segments_stored_resolved", Mode::update,
                       R"({"excludedMarkdownFolders": ["docs/./a", "docs//a", "b/../a"]})",
                       R"({"excludedMarkdownFolders": ["a", "docs/a"]})", ""},
        ValidationCase{"project_folder_itself_stores_nothing", Mode::update,
                       R"({"excludedMarkdownFolders": [".", "docs/.."]})",
                       R"({"excludedMarkdownFolders": []})", ""},
        // A leading "/" is stripped from every entry, so an absolute path is read below the
        // project folder.
        ValidationCase{"absolute_entry_is_read_relative", Mode::update,
                       R"({"excludedMarkdownFolders": ["$ROOT/proj/docs"]})", nullptr,
                       "excludedMarkdownFolders path does not exist: $REL/proj/docs"},
        ValidationCase{"root_from_the_new_folder", Mode::update,
                       R"({"folderPath": "$ROOT/fresh", "excludedMarkdownFolders": ["x"]})",
                       R"({"folderPath": "$ROOT/fresh", "excludedMarkdownFolders": ["x"]})", ""},
        ValidationCase{"no_root", Mode::update_without_folder, R"({"excludedMarkdownFolders": []})",
                       nullptr,
                       "folderPath is required before excludedMarkdownFolders can be validated"}),
    [](const auto& p) { return std::string(p.param.name); });

// An update checks a field when its key is present, even with null: a null name fails, while an
// absent one leaves the name unset. Input that is not an object counts as having no keys, so it
// yields "{}" here but fails on the name in a create. Exclusions stay unset as well when their key
// is absent, where a create fills in an empty list. "own_folder" matches the record with id "t1"
// and passes; the neighbour's folder belongs to "n1" and is refused.
INSTANTIATE_TEST_SUITE_P(
    Update, ValidateInput,
    testing::Values(ValidationCase{"empty_object", Mode::update, "{}", "{}", ""},
                    ValidationCase{"not_an_object", Mode::update, "\"x\"", "{}", ""},
                    ValidationCase{"name_present_null", Mode::update, R"({"name": null})", nullptr,
                                   kNameRequired},
                    ValidationCase{"folder_present_empty", Mode::update, R"({"folderPath": ""})",
                                   nullptr, "folderPath is required"},
                    ValidationCase{"own_folder", Mode::update, R"({"folderPath": "$ROOT/proj/"})",
                                   R"({"folderPath": "$ROOT/proj"})", ""},
                    ValidationCase{"neighbours_folder", Mode::update,
                                   R"({"folderPath": "$ROOT/other"})", nullptr,
                                   "folderPath is already registered"},
                    ValidationCase{"only_enabled", Mode::update, R"({"enabled": false})",
                                   R"({"enabled": false})", ""},
                    ValidationCase{"enabled_null", Mode::update, R"({"enabled": null})", nullptr,
                                   "enabled must be a boolean"},
                    ValidationCase{"exclusions_object", Mode::update,
                                   R"({"excludedMarkdownFolders": {}})", nullptr,
                                   "excludedMarkdownFolders must be an array"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace vorlin::projects
