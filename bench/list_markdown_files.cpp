// Lists a project's Markdown files through the command body, as the page's call would. With
// --json it also writes the answer's JSON text to standard output, as the channel sends it.
//   vorlin_bench_list_markdown_files FOLDER [--content] [--json] [--repeat N]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench_registry.h"
#include "documents/document_commands.h"
#include "projects/app_state.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [--content] [--json] [--repeat N]\n", argv[0]);
    return 2;
  }
  const std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
  bool content = false;
  bool json = false;
  int repeat = 1;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0) content = true;
    if (std::strcmp(argv[i], "--json") == 0) json = true;
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::atoi(argv[++i]);
  }

  const vorlin::bench::BenchRegistry registry(folder);
  const vorlin::projects::AppState state(registry.path());
  int status = 0;
  for (int run = 0; run < repeat; ++run) {
    auto listed = vorlin::documents::list_markdown_files(state, std::string("bench"), content);
    if (!listed) {
      std::fprintf(stderr, "%s\n", listed.error().message.c_str());
      status = 1;
      break;
    }
    if (json) {
      const std::string text = vorlin::documents::to_json_text(*listed);
      std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (run == 0) {
      std::fprintf(stderr, "%zu documents\n", listed->size());
    }
  }
  return status;
}
