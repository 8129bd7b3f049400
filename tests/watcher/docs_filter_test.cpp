/*
 * Checks which paths of a batch of watch events are reported as changes to the documents. Events
 * pass through root matching, skipped and excluded folders and the Markdown test, and a path still
 * undecided is looked up through a probe that stands in for the disk. The result is a sorted list
 * of names relative to the project. The last test covers how the watched roots are derived from a
 * folder.
 */
#include "watcher/docs_filter.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlin::watcher {
namespace {

namespace fs = std::filesystem;

WatchEvent ev(EventKind kind, std::vector<fs::path> paths) {
  return {kind, std::move(paths)};
}

// What the disk holds in these cases; anything else is missing.
PathState fake_disk(const fs::path& path) {
  // The table includes folders that must be refused by name, such as /p/build, so that those rows
  // cannot pass just because the folder is missing.
  static const std::map<std::string, PathState> disk = {
      {"/p/guide/new", PathState::directory},    {"/p/build", PathState::directory},
      {"/p/.cache", PathState::directory},       {"/p/guide/old", PathState::directory},
      {"/p/docs", PathState::directory},         {"/p/notes.txt", PathState::not_directory},
      {"/p/Makefile", PathState::not_directory}, {"/p/README.MD", PathState::not_directory},
      {"/p/link-to-dir", PathState::directory},
  };
  // The lookup is by exact text, so a path spelled in another way counts as missing.
  const auto found = disk.find(path.native());
  return found == disk.end() ? PathState::missing : found->second;
}

struct FilterCase {
  const char* name;
  std::vector<WatchEvent> events;
  // Paths relative to the root, in the order the filter must return them; empty when nothing is to
  // be reported.
  std::vector<std::string> expected;
};

void PrintTo(const FilterCase& row, std::ostream* out) {
  *out << row.name;
}

class DocsFilterTable : public testing::TestWithParam<FilterCase> {};

TEST_P(DocsFilterTable, KeepsWhatThePageCaresAbout) {
  // The first list holds two spellings of the same project root, and a path below either gives the
  // same relative name. The second holds excluded folders, relative to the root.
  const DocsFilter filter{{"/p", "/real/p"}, {"guide/old"}};
  EXPECT_EQ(docs_changed_paths(filter, GetParam().events, fake_disk), GetParam().expected);
}

using K = EventKind;

// A gone path can no longer be asked what it was, so a missing extension makes it count as a
// folder: LICENSE and .env are reported, since a leading dot starts no extension. The name draft.
// ends in an extension of a single dot and is dropped. Roots and exclusions match whole path
// components, so /pp/a.md is not below /p and guide/older is not guide/old. Byte order puts B
// (0x42) before a (0x61) and the accented name, which starts with 0xC3, last.
INSTANTIATE_TEST_SUITE_P(
    Batches, DocsFilterTable,
    testing::Values(
        // Markdown files count whatever happened, unless only read.
        FilterCase{"saved_document", {ev(K::modify, {"/p/a.md"})}, {"a.md"}},
        FilterCase{"deleted_document", {ev(K::remove, {"/p/guide/a.md"})}, {"guide/a.md"}},
        FilterCase{"any_and_other_kinds",
                   {ev(K::any, {"/p/x.md"}), ev(K::other, {"/p/y.md"})},
                   {"x.md", "y.md"}},
        FilterCase{
            "access_is_ignored", {ev(K::access, {"/p/a.md"}), ev(K::access, {"/p/docs"})}, {}},
        FilterCase{"a_file_named_dot_md", {ev(K::create, {"/p/.md"})}, {".md"}},
        FilterCase{"upper_case_extension_is_not_markdown", {ev(K::modify, {"/p/README.MD"})}, {}},
        FilterCase{
            "a_removed_folder_named_like_a_document", {ev(K::remove, {"/p/x.md"})}, {"x.md"}},
        // The atomic save: the temporary file is gone and has an extension.
        FilterCase{
            "atomic_save",
            {ev(K::create, {"/p/.a.md.123.456.tmp"}), ev(K::modify, {"/p/.a.md.123.456.tmp"}),
             ev(K::modify, {"/p/.a.md.123.456.tmp", "/p/a.md"})},
            {"a.md"}},
        FilterCase{"rename_names_both", {ev(K::modify, {"/p/a.md", "/p/b.md"})}, {"a.md", "b.md"}},
        // Folders: existing directories, or gone paths without an extension.
        FilterCase{"new_folder", {ev(K::create, {"/p/guide/new"})}, {"guide/new"}},
        FilterCase{"changed_folder", {ev(K::modify, {"/p/docs"})}, {"docs"}},
        FilterCase{"link_to_a_folder", {ev(K::create, {"/p/link-to-dir"})}, {"link-to-dir"}},
        FilterCase{"folder_seen_with_any_kind", {ev(K::any, {"/p/docs"})}, {}},
        FilterCase{"text_file", {ev(K::create, {"/p/notes.txt"})}, {}},
        FilterCase{"existing_file_without_extension", {ev(K::modify, {"/p/Makefile"})}, {}},
        FilterCase{"deleted_license", {ev(K::remove, {"/p/LICENSE"})}, {"LICENSE"}},
        FilterCase{"deleted_dot_file", {ev(K::remove, {"/p/.env"})}, {".env"}},
        FilterCase{"deleted_name_ending_in_dot", {ev(K::remove, {"/p/draft."})}, {}},
        FilterCase{"deleted_file_with_extension", {ev(K::remove, {"/p/old.txt"})}, {}},
        // Skipped and excluded folders, at any depth.
        FilterCase{"below_skipped_folders",
                   {ev(K::modify, {"/p/node_modules/x.md"}), ev(K::modify, {"/p/a/dist/b/x.md"}),
                    ev(K::create, {"/p/ios/Pods/new"}), ev(K::modify, {"/p/.git/HEAD.md"})},
                   {}},
        FilterCase{"skipped_folder_created",
                   {ev(K::create, {"/p/build"}), ev(K::create, {"/p/.cache"})},
                   {}},
        FilterCase{"skip_names_are_case_sensitive",
                   {ev(K::modify, {"/p/Node_Modules/x.md"}), ev(K::modify, {"/p/pods/y.md"})},
                   {"Node_Modules/x.md", "pods/y.md"}},
        FilterCase{"excluded_folder_and_below",
                   {ev(K::modify, {"/p/guide/old/x.md"}), ev(K::create, {"/p/guide/old"}),
                    ev(K::modify, {"/p/guide/old/deep/y.md"})},
                   {}},
        FilterCase{"similar_names_are_not_excluded",
                   {ev(K::modify, {"/p/guide/older/x.md"}), ev(K::modify, {"/p/old/y.md"})},
                   {"guide/older/x.md", "old/y.md"}},
        FilterCase{"skipped_name_as_a_document", {ev(K::modify, {"/p/dist.md"})}, {"dist.md"}},
        // Roots.
        FilterCase{"outside_the_project",
                   {ev(K::modify, {"/q/a.md"}), ev(K::modify, {"/pp/a.md"}), ev(K::remove, {"/"})},
                   {}},
        FilterCase{
            "the_project_folder_itself", {ev(K::remove, {"/p"}), ev(K::remove, {"/p/"})}, {}},
        FilterCase{"canonical_root", {ev(K::modify, {"/real/p/guide/a.md"})}, {"guide/a.md"}},
        FilterCase{"not_a_plain_name",
                   {ev(K::modify, {"/p/../p/a.md"}), ev(K::modify, {"/p/./a.md"})},
                   {}},
        // The result: sorted by byte order, each once, names as text.
        FilterCase{
            "sorted_and_unique",
            {ev(K::modify, {"/p/b.md"}), ev(K::create, {"/p/a.md"}), ev(K::modify, {"/p/b.md"}),
             ev(K::modify, {"/p/\xC3\xA9.md"}), ev(K::modify, {"/p/B.md"})},
            {"B.md", "a.md", "b.md", "\xC3\xA9.md"}},
        FilterCase{"invalid_utf8_name", {ev(K::modify, {"/p/\xFF.md"})}, {"\xEF\xBF\xBD.md"}}),
    [](const testing::TestParamInfo<FilterCase>& row) { return std::string(row.param.name); });

TEST(DocsFilter, AsksTheDiskOnlyAboutPathsThatAreNotMarkdown) {
  std::vector<fs::path> asked;
  // The probe records its calls, which shows when the filter goes to the disk and not just what it
  // returns.
  const PathProbe probe = [&](const fs::path& path) {
    asked.push_back(path);
    return PathState::missing;
  };
  const DocsFilter filter{{"/p"}, {}};
  // The Markdown file is accepted by name, and node_modules and build are refused by name, which
  // leaves /p/gone as the one path whose type matters. Moving the probe ahead of those checks
  // would cost a disk access for each event.
  docs_changed_paths(filter,
                     {ev(K::modify, {"/p/a.md"}), ev(K::remove, {"/p/gone"}),
                      ev(K::modify, {"/p/node_modules/x"}), ev(K::create, {"/p/build"})},
                     probe);
  EXPECT_EQ(asked, std::vector<fs::path>{"/p/gone"});
}

TEST(DocsFilter, RootsAddTheCanonicalFormOnlyWhenItDiffers) {
  // The temporary folder exists on the machine, so it can be resolved. It may itself be reached
  // through a link, so the test starts from its canonical form.
  const fs::path here = fs::temp_directory_path();
  const auto canonical = fs::canonical(here);
  EXPECT_EQ(watch_roots(canonical), std::vector<fs::path>{canonical});
  // The trailing dot names the same folder with another text, so both forms are kept, the given
  // one first. The outer parentheses keep the macro from splitting its argument at the comma
  // inside the braces.
  EXPECT_EQ(watch_roots(canonical / "."), (std::vector<fs::path>{canonical / ".", canonical}));
  // A folder that does not exist has no canonical form; the given path comes back alone and
  // nothing is thrown.
  EXPECT_EQ(watch_roots("/no/such/folder/anywhere"),
            std::vector<fs::path>{"/no/such/folder/anywhere"});
}

}  // namespace
}  // namespace vorlin::watcher
