#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "documents/markdown_listing.h"
#include "util/json.h"

namespace vorlin::doc_graph {

struct DocGraphNode {
  std::string id;  // the listing's path
  std::string label;
  std::string dir;
  std::uint64_t link_count = 0;
};

// Source and target as indices into the graph's nodes.
struct DocGraphEdge {
  std::uint32_t source = 0;
  std::uint32_t target = 0;
};

// The link graph of one project's Markdown documents.
struct DocGraph {
  std::vector<DocGraphNode> nodes;  // listing order
  std::vector<DocGraphEdge> edges;  // discovery order, each (source, target) pair once

  const std::string& source_of(const DocGraphEdge& edge) const { return nodes[edge.source].id; }
  const std::string& target_of(const DocGraphEdge& edge) const { return nodes[edge.target].id; }
};

// {"nodes": [{"id", "label", "dir", "linkCount"}], "edges": [{"source", "target"}]}, keys added
// in that order (an ordered JSON keeps it). The texts are moved into the JSON, edges first.
template <class BasicJson>
void to_json(BasicJson& json, DocGraph&& graph) {
  BasicJson edges = BasicJson::array();
  edges.template get_ref<typename BasicJson::array_t&>().reserve(graph.edges.size());
  for (const auto& edge : graph.edges) {
    BasicJson item = BasicJson::object();
    item["source"] = graph.source_of(edge);
    item["target"] = graph.target_of(edge);
    edges.push_back(std::move(item));
  }
  BasicJson nodes = BasicJson::array();
  nodes.template get_ref<typename BasicJson::array_t&>().reserve(graph.nodes.size());
  for (auto& node : graph.nodes) {
    BasicJson item = BasicJson::object();
    item["id"] = std::move(node.id);
    item["label"] = std::move(node.label);
    item["dir"] = std::move(node.dir);
    item["linkCount"] = node.link_count;
    nodes.push_back(std::move(item));
  }
  json = BasicJson::object();
  json["nodes"] = std::move(nodes);
  json["edges"] = std::move(edges);
}

template <class BasicJson>
void to_json(BasicJson& json, const DocGraph& graph) {
  to_json(json, DocGraph(graph));
}

// The same JSON's text, written without a JSON value in between: the reply of get_doc_graph.
std::string to_json_text(const DocGraph& graph);

// Edges touching each listed path.
using LinkCounts = std::unordered_map<std::string_view, std::uint64_t>;

// One node per listed entry, in listing order; paths without edges count 0.
std::vector<DocGraphNode> build_graph_nodes(
    const std::vector<documents::MarkdownFileEntry>& listing, const LinkCounts& counts);

// A document's UTF-8 text, or none when it cannot be read as such. Called from `threads`
// threads at once.
using DocumentReader = std::function<std::optional<std::string>(std::string_view path)>;

// The graph over a given listing, reading each document once through `read`. Documents are read
// and scanned on up to `threads` threads; the edges are then taken in listing order, so the
// answer does not depend on the thread count.
DocGraph build_doc_graph_from(const std::vector<documents::MarkdownFileEntry>& listing,
                              const DocumentReader& read, std::size_t threads = 1);

// The graph of the Markdown files below `folder`, as the listing finds them; each document is
// read and scanned once, by the listing's walk on all cores. Never fails: unreadable documents
// only lose their links.
DocGraph build_doc_graph(std::string_view folder, const std::vector<std::string>& excluded);

}  // namespace vorlin::doc_graph
