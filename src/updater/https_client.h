#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "updater/updater_facility.h"

namespace vorlin::updater {

struct HttpsLimits {
  std::size_t max_bytes = 0;
  std::chrono::seconds connect_timeout{15};
  std::chrono::seconds total_timeout{60};
  // A transfer slower than this for the stall time is given up.
  std::chrono::seconds stall_time{30};
};

struct HttpsOptions {
  std::optional<std::string> ca_file;  // a CA bundle instead of the system's
  std::string user_agent;
};

// GET over https only, redirects only to https, the peer and host name verified. The chunk
// callback sees each piece of a 2xx body with the response's Content-Length when it has one.
// Errors are of the kinds request or status.
std::expected<std::string, UpdaterError> https_get(std::string_view url,
                                                   const HttpsOptions& options,
                                                   const HttpsLimits& limits,
                                                   const ChunkCallback& on_chunk = {});

}  // namespace vorlin::updater
