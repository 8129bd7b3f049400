#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "util/json.h"

namespace vorlin::util {

// The compact JSON text of a value, as nlohmann's dump(-1) with invalid UTF-8 replaced by U+FFFD
// would give it (same bytes, keys in the value's own order), written several times faster: the
// reply texts of large answers are written here.
std::string write_json(const OrderedJson& value);
std::string write_json(const Json& value);

// Writes the members of one record; the same text rules as write_json.
class JsonRecordWriter {
 public:
  virtual void start_object() = 0;
  virtual void end_object() = 0;
  virtual void key(std::string_view name) = 0;
  virtual void text(std::string_view value) = 0;
  virtual void number(std::uint64_t value) = 0;

 protected:
  ~JsonRecordWriter() = default;
};

// The JSON array of `count` records, record i written by write_record(writer, i), without a JSON
// value tree in between. Long arrays are written in slices on several threads, so
// write_record is called from several threads at once.
using WriteRecord = std::function<void(JsonRecordWriter& writer, std::size_t index)>;
std::string write_json_array(std::size_t count, const WriteRecord& write_record);

}  // namespace vorlin::util
