#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vorlin::updater {

inline constexpr std::chrono::milliseconds kProgressInterval{100};

// One download's count and the time of its last "downloading" event.
struct DownloadProgress {
  std::uint64_t downloaded = 0;
  std::optional<std::chrono::steady_clock::time_point> last_emitted;

  // Counts the chunk; true when it earns an event: the first one, one at least 100 ms after the
  // previous event, or one that reaches a known total.
  bool add_chunk(std::size_t length, std::optional<std::uint64_t> total,
                 std::chrono::steady_clock::time_point now);
};

}  // namespace vorlin::updater
