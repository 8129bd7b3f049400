#pragma once

#include <string>

#include "util/json.h"

namespace vorlin::util {

// The compact JSON text of a value, as nlohmann's dump(-1) with invalid UTF-8 replaced by U+FFFD
// would give it (same bytes, keys in the value's own order), written several times faster: the
// reply texts of large answers are written here.
std::string write_json(const OrderedJson& value);
std::string write_json(const Json& value);

}  // namespace vorlin::util
