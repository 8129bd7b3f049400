#pragma once

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "documents/file_io.h"
#include "projects/project.h"

namespace vorlin::documents {

// The compact listing of the project the page opens when it has none stored (the first enabled
// one), walked and written while the program starts, on idle cores: the page asks for it as its
// script starts, and a walk then would compete with that script. Every folder walked is watched
// from before it is read, so that the listing is handed over only while a walk would give the
// same. Handed over once.
class StartListing {
 public:
  StartListing() = default;
  StartListing(const StartListing&) = delete;
  StartListing& operator=(const StartListing&) = delete;
  ~StartListing();

  // Reads the registry and lists its first enabled project on threads of their own, which run
  // only when a core has nothing else to do. Once only.
  void prepare(std::filesystem::path registry_path, std::size_t threads);

  // The compact answer for this project; none when it is not written yet (the walk is then
  // stopped), was made for another project, folder or exclusions, was asked for already, or
  // anything in the folders it lists has changed since they were read.
  std::optional<std::string> take(const projects::Project& project);

  // Returns once a walk begun has ended (for tests: take does not wait).
  void wait_until_prepared();

 private:
  struct Prepared {
    projects::Project project;
    std::string text;
    UniqueFd changes;  // the folders' watches: any event means the text may be out of date
  };

  std::mutex mutex_;
  std::condition_variable ended_;
  bool preparing_ = false;
  bool taken_ = false;
  bool done_ = false;
  std::optional<Prepared> prepared_;
  std::jthread thread_;  // last: stopped and joined before the rest goes
};

}  // namespace vorlin::documents
