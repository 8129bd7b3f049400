// Resolves a document's code references through the resolve_code_refs command body and writes
// the reply's JSON text to standard output. REFS is a JSON file {"from": ..., "refs": [...]}.
//   vorlin_bench_code_refs_bench FOLDER REFS

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_registry.h"
#include "code_files/code_file_commands.h"
#include "projects/app_state.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER REFS\n", argv[0]);
    return 2;
  }
  const std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
  const auto request = vorlin::Json::parse(std::ifstream(argv[2]));
  const auto refs = request.at("refs").get<std::vector<std::string>>();

  const vorlin::bench::BenchRegistry registry(folder);
  const vorlin::projects::AppState state(registry.path());
  const auto resolved = vorlin::code_files::resolve_code_refs(
      state, std::string("bench"), request.at("from").get<std::string>(), refs);
  if (!resolved) {
    std::fprintf(stderr, "%s\n", resolved.error().message.c_str());
    return 1;
  }
  const std::string text = vorlin::code_files::to_json(*resolved).dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::size_t found = 0;
  for (const auto& [reference, path] : *resolved) found += path.has_value();
  std::fprintf(stderr, "%zu references, %zu resolved\n", resolved->size(), found);
  return 0;
}
