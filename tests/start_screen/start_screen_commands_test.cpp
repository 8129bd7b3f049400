/*
 * Checks the keeping of a start screen's HTML and the conditions for handing it back.
 * keep_start_screen accepts a screen only if the text it was drawn from matches the document in
 * the project's top folder. kept_start_screen returns it only for the same key and project, and
 * only while the document, the top folder and the project's record are as they were. The fixture
 * sets up one project in a temporary folder, with the registry and the cache file beside it.
 */
#include "start_screen/start_screen_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/registry_file.h"
#include "support/temp_dir.h"

namespace vorlin::start_screen {
namespace {

constexpr std::string_view kReadme = "# Guide\n\nRead on.\n";
constexpr std::string_view kKey = R"({"build":"a.js","location":"/"})";
constexpr std::string_view kHtml = "<main><h1>Guide</h1></main>";

OrderedJson project_record(const std::filesystem::path& folder, std::string_view name = "Docs",
                           bool enabled = true) {
  return {{"id", "docs"}, {"name", name}, {"folderPath", folder.string()}, {"enabled", enabled}};
}

class StartScreenTest : public ::testing::Test {
 public:
  // The members below are already initialised when this body runs, so temp, folder and registry
  // can be used here.
  StartScreenTest() {
    temp.write_file("docs/README.md", kReadme);
    temp.write_file("docs/guide/intro.md", "# Intro\n");
    write_registry();
  }

  void write_registry(std::string_view name = "Docs", bool enabled = true) const {
    testing_support::write_registry(registry,
                                    OrderedJson::array({project_record(folder, name, enabled)}));
  }

  // `drawn` is the text the screen was made from, given separately from the path so that a test
  // can let it differ from the file on disk.
  bool keep(std::string_view path = "README.md", std::string_view drawn = kReadme,
            std::string html = std::string(kHtml)) const {
    return keep_start_screen(registry, store,
                             {std::string(kKey), "docs", std::string(path), {}, std::move(html)},
                             drawn);
  }

  std::optional<std::string> kept(std::string_view project_id = "docs",
                                  std::string_view key = kKey) const {
    return kept_start_screen(registry, store, project_id, key);
  }

  // Has to stay the first member, since the paths below are built from it and members are
  // initialised in the order of their declaration.
  testing_support::TempDir temp;
  std::filesystem::path folder = temp / "docs";
  std::filesystem::path registry = temp / "data/projects.json";
  ScreenStore store{temp / "cache/start-screen.json"};
};

TEST_F(StartScreenTest, KeptScreenIsHandedOverWhileNothingChanged) {
  EXPECT_EQ(kept(), std::nullopt);
  ASSERT_TRUE(keep());
  EXPECT_EQ(kept(), std::string(kHtml));
  // A change below the top folder leaves the default document where it was.
  temp.write_file("docs/guide/more.md", "# More\n");
  EXPECT_EQ(kept(), std::string(kHtml));
}

TEST_F(StartScreenTest, ScreenIsNotHandedOverOnceWhatItShowsMayHaveChanged) {
  // Far enough ahead to differ from the time the file has just been given, even where the file
  // system stores times coarsely.
  const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5);
  struct Case {
    std::string name;
    std::function<void(StartScreenTest&)> change;
  };
  const Case cases[] = {
      {"the document's text", [](auto& t) { t.temp.write_file("docs/README.md", "# Other\n"); }},
      {"the document's time",
       [later](auto& t) { std::filesystem::last_write_time(t.folder / "README.md", later); }},
      {"a file added to the top folder",
       [](auto& t) { t.temp.write_file("docs/index.md", "# I\n"); }},
      {"the document gone", [](auto& t) { std::filesystem::remove(t.folder / "README.md"); }},
      {"the project renamed", [](auto& t) { t.write_registry("Renamed"); }},
      {"the project disabled", [](auto& t) { t.write_registry("Docs", false); }},
      {"the kept file unreadable",
       [](auto& t) { t.temp.write_file("cache/start-screen.json", "{"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These steps undo what an earlier case changed: the project's name and state, the document's
    // text and time, and the added index.md. Removing a file that is not there is no error.
    write_registry();
    temp.write_file("docs/README.md", kReadme);
    std::filesystem::remove(folder / "index.md");
    // The screen must be kept successfully before the change, or the missing result below would
    // prove nothing.
    ASSERT_TRUE(keep());
    c.change(*this);
    EXPECT_EQ(kept(), std::nullopt);
  }
}

TEST_F(StartScreenTest, ScreenIsHandedOverOnlyForTheKeyAndProjectItWasKeptWith) {
  ASSERT_TRUE(keep());
  // A different build name within the key is enough for the screen to be turned down.
  EXPECT_EQ(kept("docs", R"({"build":"b.js","location":"/"})"), std::nullopt);
  EXPECT_EQ(kept("other"), std::nullopt);
  EXPECT_EQ(kept(""), std::nullopt);
}

TEST_F(StartScreenTest, ScreenIsKeptOnlyForTheTextOnDiskInTheTopFolder) {
  // Each call has its own reason to fail: the drawn text differs from the disk, the document lies
  // in a subfolder although its text matches, the path leads out of the project, and the HTML is
  // one byte over kMaxScreenBytes.
  EXPECT_FALSE(keep("README.md", "# Edited meanwhile\n"));
  EXPECT_FALSE(keep("guide/intro.md", "# Intro\n"));
  EXPECT_FALSE(keep("../outside.md", kReadme));
  EXPECT_FALSE(keep("README.md", kReadme, std::string(kMaxScreenBytes + 1, 'x')));
  EXPECT_EQ(kept(), std::nullopt);
  write_registry("Docs", false);
  // The arguments are the ones that succeed in the other tests, so the disabled project is what
  // makes this fail.
  EXPECT_FALSE(keep());
}

}  // namespace
}  // namespace vorlin::start_screen
