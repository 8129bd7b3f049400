#pragma once

#include <cstddef>
#include <string>

namespace vorlin::util {

// "64 MiB" for a whole number of MiB, else the bytes: limits as messages name them.
std::string byte_size_text(std::size_t bytes);

}  // namespace vorlin::util
