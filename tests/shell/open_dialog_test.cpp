/*
 * Checks both ends of the command that opens the file picker. read_open_dialog_options turns the
 * JSON arguments into options or an error, and open_dialog_answer turns the chosen paths into the
 * JSON reply. Missing options fall back to defaults, while values of the wrong type are refused.
 */
#include "shell/open_dialog.h"

#include <gtest/gtest.h>

namespace vorlin::shell {
namespace {

TEST(OpenDialogOptions, ReadsTheFolderPickerOfTheProjectsPage) {
  const auto options = read_open_dialog_options(
      Json::parse(R"({"options":{"directory":true,"multiple":false,"defaultPath":"/home/u/docs",)"
                  R"("title":"Choose a project folder","filters":[]}})"));
  // The arguments also hold an empty filters list, which must not make the reading fail.
  ASSERT_TRUE(options.has_value());
  EXPECT_TRUE(options->directory);
  EXPECT_FALSE(options->multiple);
  EXPECT_EQ(options->default_path, "/home/u/docs");
  EXPECT_EQ(options->title, "Choose a project folder");
}

TEST(OpenDialogOptions, AbsentOptionsAndAnEmptyDefaultPathMeanAPlainFilePicker) {
  for (const char* text : {R"({})", R"({"options":null})", R"({"options":{"defaultPath":""}})"}) {
    const auto options = read_open_dialog_options(Json::parse(text));
    ASSERT_TRUE(options.has_value()) << text;
    EXPECT_FALSE(options->directory) << text;
    EXPECT_FALSE(options->multiple) << text;
    // An empty path comes out as no value, so code using the options has just one form of "no
    // default" to handle.
    EXPECT_FALSE(options->default_path.has_value()) << text;
    EXPECT_FALSE(options->title.has_value()) << text;
  }
}

class OpenDialogBadOptions : public testing::TestWithParam<const char*> {};

TEST_P(OpenDialogBadOptions, AreRefusedWithAPlainTextNamingTheKey) {
  const auto options = read_open_dialog_options(Json::parse(GetParam()));
  ASSERT_FALSE(options.has_value());
  // The error is itself a JSON value, and it has to be a bare string, not an object. The search is
  // for the command's name within it.
  ASSERT_TRUE(options.error().is_string());
  EXPECT_NE(options.error().get<std::string>().find("plugin:dialog|open"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenDialogBadOptions,
                         testing::Values(R"({"options":"folder"})",
                                         R"({"options":{"directory":"yes"}})",
                                         R"({"options":{"multiple":1}})",
                                         R"({"options":{"defaultPath":7}})",
                                         R"({"options":{"title":false}})"));

TEST(OpenDialogAnswer, IsNullThePathOrTheList) {
  OpenDialogOptions single;
  EXPECT_TRUE(open_dialog_answer(single, {}).is_null());
  // Without `multiple` the answer is a bare string with the first path, even if more are passed
  // in.
  EXPECT_EQ(open_dialog_answer(single, {"/a", "/b"}), OrderedJson("/a"));

  OpenDialogOptions several;
  several.multiple = true;
  // Choosing nothing gives null here as well, not an empty list, so the caller can test for it the
  // same way in both modes.
  EXPECT_TRUE(open_dialog_answer(several, {}).is_null());
  EXPECT_EQ(open_dialog_answer(several, {"/a", "/b"}), OrderedJson::parse(R"(["/a","/b"])"));
}

}  // namespace
}  // namespace vorlin::shell
