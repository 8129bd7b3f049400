// Builds a project's link graph through the get_doc_graph command body and writes the reply's
// JSON text to standard output, as the page's call would get it.
// With --no-json only the command body runs.
//   vorlin_bench_doc_graph_bench FOLDER [--no-json]

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_registry.h"
#include "doc_graph/doc_graph_commands.h"
#include "projects/app_state.h"

int main(int argc, char** argv) {
  if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--no-json") != 0) || argc > 3) {
    std::fprintf(stderr, "usage: %s FOLDER [--no-json]\n", argv[0]);
    return 2;
  }
  const bool json = argc == 2;
  const std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
  const vorlin::bench::BenchRegistry registry(folder);
  const vorlin::projects::AppState state(registry.path());
  auto graph = vorlin::doc_graph::get_doc_graph(state, std::string("bench"));
  if (!graph) {
    std::fprintf(stderr, "%s\n", graph.error().message.c_str());
    return 1;
  }
  std::fprintf(stderr, "%zu nodes, %zu edges\n", graph->nodes.size(), graph->edges.size());
  if (json) {
    const std::string text = vorlin::doc_graph::to_json_text(*graph);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return 0;
}
