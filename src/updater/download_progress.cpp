#include "updater/download_progress.h"

namespace vorlin::updater {

bool DownloadProgress::add_chunk(std::size_t length, std::optional<std::uint64_t> total,
                                 std::chrono::steady_clock::time_point now) {
  downloaded += length;
  const bool complete = total && downloaded >= *total;
  // A clock that went backwards counts as no time.
  const bool due =
      !last_emitted || (now > *last_emitted && now - *last_emitted >= kProgressInterval);
  if (!due && !complete) return false;
  last_emitted = now;
  return true;
}

}  // namespace vorlin::updater
