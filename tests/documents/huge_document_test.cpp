/*
 * Puts one document far above the size limit into a small project and checks that only the work
 * needing its bytes is refused. Reading and encoding it fail with status 413, while listing,
 * linking and searching go on for the other documents. The fixture makes the project on disk, and
 * each test calls the functions directly on its root.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc_graph/doc_graph.h"
#include "documents/markdown_document.h"
#include "documents/markdown_listing.h"
#include "project_assets/asset_commands.h"
#include "project_assets/asset_reader.h"
#include "quick_search/content_cache.h"
#include "support/temp_dir.h"

namespace vorlin::documents {
namespace {

using testing_support::TempDir;

// The LL makes the product 64 bits wide; in a 32-bit int it would overflow. At 30 GiB the file is
// 480 times the 64 MiB limit.
constexpr off_t kHugeBytes = 30LL * 1024 * 1024 * 1024;

// A project with a 30 GB document beside two small ones; sparse, so it costs no disk.
class HugeDocument : public testing::Test {
 protected:
  HugeDocument() {
    dir_.write_file("a.md", "# A\nSee [b](b.md) and [big](big.md): needle.\n");
    dir_.write_file("b.md", "# B\n");
    const auto big = dir_ / "big.md";
    const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    // Growing the new file without writing leaves a hole, so its size is 30 GiB while hardly any
    // blocks are used.
    EXPECT_EQ(::ftruncate(fd, kHugeBytes), 0);
    ::close(fd);
  }

  std::string root() const { return dir_.path().string(); }

  static std::vector<std::string> paths(const std::vector<MarkdownFileEntry>& listing) {
    std::vector<std::string> out;
    for (const auto& entry : listing) out.push_back(entry.path);
    // Sorted so that the comparisons do not depend on the order of the listing.
    std::ranges::sort(out);
    return out;
  }

  TempDir dir_;
};

TEST_F(HugeDocument, IsRefusedByTheReadersWithoutBeingAllocated) {
  const auto read = read_markdown_file_at(root(), "big.md");
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().status, 413);
  EXPECT_EQ(read.error().message, "File is too large to open: the limit is 64 MiB");

  // Opening the asset succeeds in spite of its size; the limit applies when it is encoded, which
  // needs the whole content in memory.
  auto asset = project_assets::read_asset(root(), "big.md");
  ASSERT_TRUE(asset) << asset.error().message;
  const auto encoded = project_assets::encode_asset_base64(*asset);
  ASSERT_FALSE(encoded);
  EXPECT_EQ(encoded.error().status, 413);
  EXPECT_EQ(encoded.error().message, "File is too large to read: the limit is 64 MiB");

  // The limit is for a single file: a small neighbour still opens.
  EXPECT_TRUE(read_markdown_file_at(root(), "a.md"));
}

TEST_F(HugeDocument, TheRestOfTheProjectIsListedLinkedAndSearched) {
  // With content asked for, the huge document is left out; without it, no bytes are needed and it
  // is listed.
  EXPECT_EQ(paths(collect_markdown_files(root(), true, {})),
            (std::vector<std::string>{"a.md", "b.md"}));
  const auto without_content = collect_markdown_files(root(), false, {});
  EXPECT_EQ(paths(without_content), (std::vector<std::string>{"a.md", "b.md", "big.md"}));

  // big.md is still a node and a link target, though its own text is too large to read. Both edges
  // come from the links in a.md.
  const auto graph = doc_graph::build_doc_graph(root(), {});
  EXPECT_EQ(graph.nodes.size(), 3u);
  std::vector<std::string> edges;
  for (const auto& edge : graph.edges) {
    edges.push_back(graph.source_of(edge) + " -> " + graph.target_of(edge));
  }
  std::ranges::sort(edges);
  EXPECT_EQ(edges, (std::vector<std::string>{"a.md -> b.md", "a.md -> big.md"}));

  quick_search::ContentCache cache;
  projects::Project project;
  project.id = "p1";
  project.folder_path = root();
  std::vector<std::string> found;
  // The paths are copied out inside the callback, while the index it was given is at hand.
  cache.with_index(project, [&](quick_search::SearchIndex& index) {
    for (const auto& hit : index.search("needle", {}, 2)) found.push_back(hit.document->entry.path);
  });
  EXPECT_EQ(found, std::vector<std::string>{"a.md"});
}

}  // namespace
}  // namespace vorlin::documents
