/*
 * Lets a benchmark run the program's project commands on a plain folder. The constructor writes a
 * temporary JSON registry, path() tells the caller where to open it, and the destructor deletes
 * it, so the object has to outlive whatever still reads the file.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "util/json.h"

namespace vorlin::bench {

// A registry file holding one enabled project "bench" for the folder; removed when dropped.
class BenchRegistry {
 public:
  // The process id in the name keeps benchmarks running at the same time apart, but two instances
  // within one process would share one file.
  explicit BenchRegistry(const std::string& folder)
      : path_(std::filesystem::temp_directory_path() /
              ("vorlin-bench-registry-" + std::to_string(::getpid()) + ".json")) {
    const OrderedJson project = {{"id", "bench"},
                                 {"name", "bench"},
                                 {"folderPath", folder},
                                 {"enabled", true},
                                 {"excludedMarkdownFolders", OrderedJson::array()},
                                 {"createdAt", "2024-01-01T00:00:00.000Z"},
                                 {"updatedAt", "2024-01-01T00:00:00.000Z"}};
    std::ofstream(path_) << OrderedJson{{"projects", {project}}}.dump(2);
  }
  ~BenchRegistry() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove(path_, ignored);
  }
  // A copy would hold the same path, and the first of the two to go would delete the file under
  // the other.
  BenchRegistry(const BenchRegistry&) = delete;
  BenchRegistry& operator=(const BenchRegistry&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vorlin::bench
