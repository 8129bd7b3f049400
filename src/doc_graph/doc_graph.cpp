/*
 * Builds the graph of which Markdown document links to which, and writes it as JSON. Each
 * document's text is first reduced to a packed string of link targets, which can happen on many
 * threads; a single pass in link then looks the targets up among the listed paths. The two
 * builders differ in where the text comes from, a reader callback or the listing's own walk. Edges
 * name nodes by listing position, so the nodes have to stay in listing order.
 */
#include "doc_graph/doc_graph.h"

#include <sys/stat.h>

#include <algorithm>
#include <unordered_set>

#include "doc_graph/link_paths.h"
#include "doc_graph/link_patterns.h"
#include "documents/file_io.h"
#include "util/json_writer.h"
#include "util/parallel.h"
#include "util/unicode_space.h"
#include "util/utf8.h"

namespace vorlin::doc_graph {
namespace {

using Index = std::uint32_t;
using Known = std::unordered_map<std::string_view, Index>;

// Edge keys as (source, target) indices of the paths' first listing entries.
std::uint64_t edge_key(Index source, Index target) {
  // Source 2 and target 5 give 0x0000000200000005. The opposite direction has another key, so two
  // documents linking to each other make two edges.
  return (static_cast<std::uint64_t>(source) << 32) | target;
}

// A listed path for the normalised target: as written, else with ".md" added.
const Index* find_known(const Known& known, std::string& normalized) {
  // Changes `normalized` on a miss: "docs/setup" is tried again as "docs/setup.md", while an
  // unlisted "notes.md" is given up at once. The pointer leads into the map.
  if (const auto found = known.find(normalized); found != known.end()) return &found->second;
  if (normalized.ends_with(".md")) return nullptr;
  normalized += ".md";
  if (const auto found = known.find(normalized); found != known.end()) return &found->second;
  return nullptr;
}

// A document's link targets, taken from its directory and normalised, in the order its text
// gives them, packed into one text with a NUL after each: nothing else is kept per target
// while the other documents are read.
std::string scan_targets(std::string_view source_path, std::string_view text) {
  std::string packed;
  // Both buffers are reused from link to link. A decoded target is a view of `scratch`, so it has
  // to be packed before the next link is read.
  std::string scratch;
  std::string wiki;
  const std::string_view dir = source_directory(source_path);
  const auto add = [&](std::string_view target) {
    // A target such as "#a.md" is cut to nothing. Joined to "docs" it would name the directory
    // itself and could then match a "docs.md".
    if (target.empty()) return;
    // From "docs/a.md", the target "../b.md" is joined to "docs/../b.md" and packed as "b.md".
    packed.append(normalize_link_path(combine_link_path(dir, target)));
    packed.push_back('\0');
  };
  for_each_raw_target(
      text, [&](std::string_view raw) { add(markdown_link_target(raw, scratch)); },
      [&](std::string_view raw) {
        wiki.assign(util::trim_unicode_white_space(raw));
        // The ending is added before the cut, so "guide#setup" becomes "guide#setup.md" and then
        // "guide"; find_known adds the ending again when it looks that up.
        if (!wiki.ends_with(".md")) wiki += ".md";
        add(cut_link_target(wiki));
      });
  return packed;
}

// The graph from each listed document's packed targets: edges taken in listing order.
DocGraph link(const std::vector<documents::MarkdownFileEntry>& listing,
              const std::vector<const std::string*>& targets) {
  Known known;
  known.reserve(listing.size());
  // The keys are views of the listing's paths. emplace keeps the first entry of a path listed
  // twice.
  for (Index i = 0; i < listing.size(); ++i) known.emplace(listing[i].path, i);

  std::unordered_set<std::uint64_t> taken;
  std::vector<std::uint64_t> counts(listing.size(), 0);
  DocGraph graph;
  std::string normalized;
  for (std::size_t i = 0; i < listing.size(); ++i) {
    // An unread document gives no edges but can still be the target of others.
    if (targets[i] == nullptr) continue;
    // Looked up instead of using i, so that the links of a repeated path all count for its first
    // entry.
    const Index source = known.at(listing[i].path);
    const std::string_view packed = *targets[i];
    for (std::size_t at = 0; at < packed.size();) {
      // Found each time, since scan_targets ends each target with a NUL. For "b.md" and "c" packed
      // together, `at` goes from 0 to 5 to 7, the packed size.
      const std::size_t end = packed.find('\0', at);
      normalized.assign(packed.substr(at, end - at));
      at = end + 1;
      const Index* found = find_known(known, normalized);
      // Links out of the listing and links of a document to itself are dropped.
      if (found == nullptr || *found == source) continue;
      if (!taken.insert(edge_key(source, *found)).second) continue;
      // Counted after the duplicate check, so a pair linked three times adds one to each end.
      ++counts[source];
      ++counts[*found];
      graph.edges.push_back({source, *found});
    }
  }

  LinkCounts by_path;
  by_path.reserve(listing.size());
  for (const auto& [path, index] : known) {
    if (counts[index] != 0) by_path.emplace(path, counts[index]);
  }
  graph.nodes = build_graph_nodes(listing, by_path);
  return graph;
}

}  // namespace

std::string to_json_text(const DocGraph& graph) {
  const std::string nodes =
      util::write_json_array(graph.nodes.size(), [&](util::JsonRecordWriter& out, std::size_t i) {
        const auto& node = graph.nodes[i];
        out.start_object();
        out.key("id");
        out.text(node.id);
        out.key("label");
        out.text(node.label);
        out.key("dir");
        out.text(node.dir);
        out.key("linkCount");
        out.number(node.link_count);
        out.end_object();
      });
  const std::string edges =
      util::write_json_array(graph.edges.size(), [&](util::JsonRecordWriter& out, std::size_t i) {
        const auto& edge = graph.edges[i];
        out.start_object();
        out.key("source");
        out.text(graph.source_of(edge));
        out.key("target");
        out.text(graph.target_of(edge));
        out.end_object();
      });
  std::string text;
  // The fixed parts around the two arrays take 19 characters.
  text.reserve(nodes.size() + edges.size() + 20);
  text.append(R"({"nodes":)").append(nodes).append(R"(,"edges":)").append(edges).append("}");
  return text;
}

std::vector<DocGraphNode> build_graph_nodes(
    const std::vector<documents::MarkdownFileEntry>& listing, const LinkCounts& counts) {
  std::vector<DocGraphNode> nodes;
  nodes.reserve(listing.size());
  for (const auto& entry : listing) {
    const auto count = counts.find(entry.path);
    // Looked up by path, so repeated entries of one path show the same count.
    nodes.push_back({entry.path, entry.name, entry.dir, count == counts.end() ? 0 : count->second});
  }
  return nodes;
}

DocGraph build_doc_graph_from(const std::vector<documents::MarkdownFileEntry>& listing,
                              const DocumentReader& read, std::size_t threads) {
  std::vector<std::optional<std::string>> scanned(listing.size());
  util::for_each_index(listing.size(), threads, [&](std::size_t i) {
    if (const auto text = read(listing[i].path)) {
      // Each call writes the slot of its own index, so the threads need no lock.
      scanned[i] = scan_targets(listing[i].path, *text);
    }
  });
  std::vector<const std::string*> targets;
  targets.reserve(listing.size());
  // Points into `scanned`, which must not change until link returns.
  for (const auto& packed : scanned) targets.push_back(packed ? &*packed : nullptr);
  return link(listing, targets);
}

DocGraph build_doc_graph(std::string_view folder, const std::vector<std::string>& excluded) {
  // The walk reads each document as it lists it and keeps only its packed targets.
  const documents::DocumentScan scan = [](const documents::MarkdownFileEntry& entry,
                                          const std::string* text) {
    return text == nullptr ? std::string() : scan_targets(entry.path, *text);
  };
  const auto listing = documents::scan_markdown_files(folder, excluded, scan);
  std::vector<const std::string*> targets;
  targets.reserve(listing.size());
  for (const auto& entry : listing) {
    // `content` holds the packed targets that `scan` returned, not the document's text.
    targets.push_back(entry.content ? &*entry.content : nullptr);
  }
  return link(listing, targets);
}

}  // namespace vorlin::doc_graph
