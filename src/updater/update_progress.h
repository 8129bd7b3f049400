#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "shell/app_handle.h"
#include "util/json.h"

namespace vorlin::updater {

inline constexpr const char* kUpdateProgressEvent = "update-progress";

struct DownloadingPhase {
  std::string version;
  std::uint64_t downloaded = 0;
  std::optional<std::uint64_t> total;
};
struct InstallingPhase {
  std::string version;
};
struct FinishedPhase {
  std::string version;
  bool ok = false;
};

using UpdateProgressPayload = std::variant<DownloadingPhase, InstallingPhase, FinishedPhase>;

// {"phase", then the phase's keys in their fixed order}.
OrderedJson serialize_update_progress(const UpdateProgressPayload& payload);

// To every window; a failure to deliver is ignored.
void emit_update_progress(shell::AppHandle& app, const UpdateProgressPayload& payload);

}  // namespace vorlin::updater
