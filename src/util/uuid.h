#pragma once

#include <string>

namespace vorlin::util {

// A random (version 4, RFC 4122 variant) UUID in lower-case hyphenated form.
std::string random_uuid_v4();

}  // namespace vorlin::util
