/*
 * Sizes are never rounded: 1048576 gives "1 MiB", 1048577 gives "1048577 bytes", zero "0 bytes".
 */
#include "util/byte_size.h"

namespace vorlin::util {

std::string byte_size_text(std::size_t bytes) {
  constexpr std::size_t kMiB = std::size_t{1024} * 1024;
  if (bytes != 0 && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace vorlin::util
