/*
 * Checks how a folder of Markdown documents becomes a graph of nodes and directed edges. The table
 * cases write a small tree to disk, list it, build the graph from the same folder, and hold the
 * nodes against the listing and the edges against the expected pairs. Other tests pass in their
 * own listing and reader to count reads and to compare a single-threaded build with a threaded
 * one, and the last one pins the JSON text. Edges hold node indexes, so a helper turns them into
 * path pairs before they are compared.
 */
#include "doc_graph/doc_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "documents/markdown_listing.h"
#include "support/temp_dir.h"

namespace vorlin::doc_graph {
namespace {

using Edge = std::pair<std::string, std::string>;

struct GraphCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // path, bytes
  // Handed to both the listing and the graph builder, so the two see the same set of documents.
  std::vector<std::string> excluded;
  std::vector<Edge> edges;  // each source's edges in the order its text gives them
};

void PrintTo(const GraphCase& c, std::ostream* out) {
  *out << c.name;
}

// Keeps the graph's own edge order, so comparing the result checks the order as well as the
// content.
std::vector<Edge> edges_of(const DocGraph& graph) {
  std::vector<Edge> out;
  for (const auto& edge : graph.edges)
    out.emplace_back(graph.source_of(edge), graph.target_of(edge));
  return out;
}

class DocGraphTable : public testing::TestWithParam<GraphCase> {};

TEST_P(DocGraphTable, BuildsNodesAndEdgesInListingOrder) {
  const auto& c = GetParam();
  testing_support::TempDir tree;
  // The files must be on disk before the next two calls, since both walk the folder.
  for (const auto& [path, bytes] : c.files) tree.write_file(path, bytes);

  const auto listing = documents::collect_markdown_files(tree.path().string(), false, c.excluded);
  const DocGraph graph = build_doc_graph(tree.path().string(), c.excluded);

  // Edges come file by file in listing order; expected counts follow from the edges.
  std::vector<Edge> expected_edges;
  std::map<std::string, std::uint64_t> expected_counts;
  // The listing drives the outer loop, so expected edges are grouped by source in listing order,
  // while the edges of one source keep the order the case gives them. A case can therefore name
  // its sources in any order.
  for (const auto& entry : listing) {
    for (const auto& edge : c.edges) {
      if (edge.first == entry.path) expected_edges.push_back(edge);
    }
  }
  // The loop above silently drops an edge whose source is not in the listing. Comparing sizes
  // catches that, for example when a case misspells a path.
  ASSERT_EQ(expected_edges.size(), c.edges.size()) << "an expected edge has an unlisted source";
  // An edge counts once for its source and once for its target. With a.md to b.md and b.md to
  // a.md, both documents end up with 2.
  for (const auto& [source, target] : c.edges) {
    ++expected_counts[source];
    ++expected_counts[target];
  }
  EXPECT_EQ(edges_of(graph), expected_edges);

  // Fatal on a mismatch, because the loop below uses listing positions to index the nodes.
  ASSERT_EQ(graph.nodes.size(), listing.size());
  for (std::size_t i = 0; i < listing.size(); ++i) {
    EXPECT_EQ(graph.nodes[i].id, listing[i].path);
    EXPECT_EQ(graph.nodes[i].label, listing[i].name);
    EXPECT_EQ(graph.nodes[i].dir, listing[i].dir);
    // For a document without edges, operator[] inserts a zero, which is the count expected of it.
    EXPECT_EQ(graph.nodes[i].link_count, expected_counts[listing[i].path]) << listing[i].path;
  }
}

// Some results need a trace. "/b.md" in docs/a.md joins to docs//b.md and folds to docs/b.md, but
// in a.md at the root it stays "/b.md" and matches no node. [[c]] in docs/a.md is looked up as
// docs/c.md, so c.md at the root gets no edge. b.md.bak names no document, so it is tried again as
// b.md.bak.md. Links to the document itself give no edge, and repeated links to one target give a
// single edge. twice%2520.md decodes once, to twice%20.md.
INSTANTIATE_TEST_SUITE_P(
    Table, DocGraphTable,
    testing::Values(
        GraphCase{"no_documents", {{"src/main.c", "[x](a.md)"}}, {}, {}},
        GraphCase{"relative_forms_reach_one_file",
                  {{"docs/a.md", "[1](b.md) [2](./b.md#top) [3](b.md?v=2) [4](../c.md)"},
                   {"docs/b.md", ""},
                   {"c.md", ""}},
                  {},
                  {{"docs/a.md", "docs/b.md"}, {"docs/a.md", "c.md"}}},
        GraphCase{
            "leading_slash_stays_in_source_dir",
            {{"docs/a.md", "[x](/b.md)"}, {"docs/b.md", ""}, {"a.md", "[y](/b.md)"}, {"b.md", ""}},
            {},
            {{"docs/a.md", "docs/b.md"}}},
        GraphCase{"parent_of_root_leads_nowhere", {{"a.md", "[x](../b.md)"}, {"b.md", ""}}, {}, {}},
        GraphCase{"wiki_forms_reach_one_file",
                  {{"docs/a.md", "[[b]] [[b.md]] [[b#Setup]] [[  b  ]] [[b|Title]] [[c]]"},
                   {"docs/b.md", ""},
                   {"c.md", ""}},
                  {},
                  {{"docs/a.md", "docs/b.md"}}},
        GraphCase{"md_retry_for_markdown_targets",
                  {{"a.md", "[x](b.md.bak) [y](sub/c.md/..) [z](d.mdx)"},
                   {"b.md.bak.md", ""},
                   {"d.mdx.md", ""}},
                  {},
                  {{"a.md", "b.md.bak.md"}, {"a.md", "d.mdx.md"}}},
        GraphCase{
            "case_and_web_addresses_do_not_match",
            {{"a.md", "[x](B.md) [y](https://example.com/b.md) [z](b.markdown)"}, {"b.md", ""}},
            {},
            {}},
        GraphCase{"self_duplicate_and_both_directions",
                  {{"a.md", "[s](a.md) [1](b.md) [2](b.md) [[b]]"}, {"b.md", "[r](a.md)"}},
                  {},
                  {{"a.md", "b.md"}, {"b.md", "a.md"}}},
        GraphCase{"excluded_and_skipped_folders",
                  {{"a.md", "[x](old/x.md) [y](node_modules/y.md) [z](older/z.md)"},
                   {"old/x.md", "[back](../a.md)"},
                   {"node_modules/y.md", "[back](../a.md)"},
                   {"older/z.md", ""}},
                  {"old"},
                  {{"a.md", "older/z.md"}}},
        GraphCase{"invalid_utf8_source_keeps_its_node",
                  {{"bad.md", "caf\xe9 [x](a.md)"}, {"a.md", "[y](bad.md)"}},
                  {},
                  {{"a.md", "bad.md"}}},
        // As the viewer follows them: angle brackets unwrapped, escapes decoded once.
        GraphCase{"spaced_targets_as_the_viewer_follows_them",
                  {{"a.md",
                    "[a](with%20space/my%20doc.md) [b](<with space/my doc.md>) "
                    "[c](<other doc.md#top>) [d](bad%zz.md) [e](twice%2520.md)"},
                   {"with space/my doc.md", ""},
                   {"other doc.md", ""},
                   {"bad%zz.md", ""},
                   {"twice%20.md", ""}},
                  {},
                  {{"a.md", "with space/my doc.md"},
                   {"a.md", "other doc.md"},
                   {"a.md", "bad%zz.md"},
                   {"a.md", "twice%20.md"}}},
        GraphCase{"markdown_links_before_wiki_links",
                  {{"a.md", "[[c]] then [b](b.md)"}, {"b.md", ""}, {"c.md", ""}},
                  {},
                  {{"a.md", "b.md"}, {"a.md", "c.md"}}},
        GraphCase{"many_sources_in_listing_order",
                  {{"x/one.md", "[[two]] [r](../root.md)"},
                   {"x/two.md", "[[one]]"},
                   {"root.md", "[o](x/one.md) [t](x/two.md)"}},
                  {},
                  {{"x/one.md", "root.md"},
                   {"x/one.md", "x/two.md"},
                   {"x/two.md", "x/one.md"},
                   {"root.md", "x/one.md"},
                   {"root.md", "x/two.md"}}}),
    [](const auto& p) { return std::string(p.param.name); });

// Opening a FIFO for reading blocks until a writer appears, and none ever does here, so a build
// that tried to read pipe.md would hang instead of failing.
TEST(DocGraph, FifoDocumentIsNeverReadButKeepsItsNode) {
  testing_support::TempDir tree;
  tree.write_file("a.md", "[p](pipe.md)");
  tree.fifo("pipe.md");
  const auto listing = documents::collect_markdown_files(tree.path().string(), false, {});
  const DocGraph graph = build_doc_graph(tree.path().string(), {});
  EXPECT_EQ(graph.nodes.size(), listing.size());
  // Whether the listing includes a FIFO is left open. The link from a.md gives an edge exactly
  // when pipe.md has a node to point at.
  const bool listed = std::any_of(listing.begin(), listing.end(),
                                  [](const auto& entry) { return entry.path == "pipe.md"; });
  EXPECT_EQ(graph.edges.size(), listed ? 1u : 0u);
}

TEST(DocGraph, ReadsEveryDocumentOnce) {
  // Neither path exists on disk; the reader below supplies the text. Both links in a.md lead to
  // d/b.md and make one edge, and [[../a]] seen from folder d folds back to a.md.
  std::vector<documents::MarkdownFileEntry> listing = {
      {"a.md", "a.md", ".", 0, "", std::nullopt}, {"d/b.md", "b.md", "d", 0, "", std::nullopt}};
  std::map<std::string, int> reads;
  const DocGraph graph = build_doc_graph_from(listing, [&](std::string_view path) {
    ++reads[std::string(path)];
    return std::optional<std::string>(path == "a.md" ? "[[d/b]] [x](d/b.md)" : "[[../a]]");
  });
  EXPECT_EQ(reads, (std::map<std::string, int>{{"a.md", 1}, {"d/b.md", 1}}));
  EXPECT_EQ(edges_of(graph), (std::vector<Edge>{{"a.md", "d/b.md"}, {"d/b.md", "a.md"}}));
}

// Reduces the nodes to id and link count, as pairs that gtest can compare and print.
std::vector<std::pair<std::string, std::uint64_t>> nodes_of(const DocGraph& graph) {
  std::vector<std::pair<std::string, std::uint64_t>> out;
  for (const auto& node : graph.nodes) out.emplace_back(node.id, node.link_count);
  return out;
}

TEST(DocGraph, ThreadsDoNotChangeTheAnswer) {
  testing_support::TempDir tree;
  constexpr int kDocuments = 80;
  // A fixed seed gives the same 80 documents on every run, so a failure can be repeated. The
  // arithmetic is unsigned because it is meant to wrap.
  unsigned seed = 7;
  const auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    // Uses the upper bits, since the low bits of such a generator repeat after very short periods.
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
  };
  for (int i = 0; i < kDocuments; ++i) {
    std::string text;
    for (int k = 0; k < 6; ++k) {
      const int target = next(kDocuments);
      // Must follow the same folder rule as the write below, so that each link names a document
      // that exists. Target 13 lies in folder 13 % 4 = 1 and is written as ../d1/n13.md, or as
      // ../d1/n13 in the wiki form.
      const std::string dir = "d" + std::to_string(target % 4);
      text += next(2) == 0 ? "[x](../" + dir + "/n" + std::to_string(target) + ".md) "
                           : "[[../" + dir + "/n" + std::to_string(target) + "]] ";
    }
    tree.write_file("d" + std::to_string(i % 4) + "/n" + std::to_string(i) + ".md", text);
  }
  const auto listing = documents::collect_markdown_files(tree.path().string(), false, {});
  ASSERT_EQ(listing.size(), static_cast<std::size_t>(kDocuments));
  // The counters are atomic because the threaded build may call the reader from several threads at
  // once. The vector is created at its final size, as atomics can be neither copied nor moved.
  std::vector<std::atomic<int>> reads(listing.size());
  const DocumentReader read = [&](std::string_view path) {
    for (std::size_t i = 0; i < listing.size(); ++i) {
      if (listing[i].path == path) ++reads[i];
    }
    return std::optional<std::string>(testing_support::read_file(tree / path));
  };
  const DocGraph one = build_doc_graph_from(listing, read, 1);
  const DocGraph many = build_doc_graph_from(listing, read, 5);
  // Two builds ran, and each must read every document exactly once.
  for (const auto& count : reads) EXPECT_EQ(count.load(), 2);
  // Without this, two empty graphs would pass the comparisons below.
  EXPECT_FALSE(one.edges.empty());
  EXPECT_EQ(edges_of(many), edges_of(one));
  EXPECT_EQ(nodes_of(many), nodes_of(one));
  // The folder-based entry point, with its own listing and reader, must agree with the injected
  // one.
  EXPECT_EQ(edges_of(build_doc_graph(tree.path().string(), {})), edges_of(one));
}

TEST(DocGraph, JsonKeepsItsKeyOrder) {
  DocGraph graph;
  graph.nodes.push_back({"d/a.md", "a.md", "d", 1});
  graph.nodes.push_back({"b.md", "b.md", ".", 1});
  // Node indexes, not paths: from d/a.md at 0 to b.md at 1.
  graph.edges.push_back({0, 1});
  const std::string expected =
      R"({"nodes":[{"id":"d/a.md","label":"a.md","dir":"d","linkCount":1},)"
      R"({"id":"b.md","label":"b.md","dir":".","linkCount":1}],)"
      R"("edges":[{"source":"d/a.md","target":"b.md"}]})";
  // The direct text writer and the OrderedJson conversion must give the same bytes, key order
  // included, so a change to one needs the same change in the other.
  EXPECT_EQ(to_json_text(graph), expected);
  EXPECT_EQ(OrderedJson(graph).dump(), expected);
  // An empty graph still writes both keys, each with an empty array.
  EXPECT_EQ(to_json_text(DocGraph{}), R"({"nodes":[],"edges":[]})");
  EXPECT_EQ(OrderedJson(DocGraph{}).dump(), R"({"nodes":[],"edges":[]})");
}

}  // namespace
}  // namespace vorlin::doc_graph
