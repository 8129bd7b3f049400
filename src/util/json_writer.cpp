#include "util/json_writer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__) && !defined(RAPIDJSON_SSE2)
#define RAPIDJSON_SSE2  // copies unescaped runs of a string 16 bytes at a time
#endif
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "util/parallel.h"
#include "util/utf8.h"

namespace vorlin::util {
namespace {

using Buffer = rapidjson::StringBuffer;
using Writer = rapidjson::Writer<Buffer>;

// Floating-point numbers and binary values, which RapidJSON writes in other forms, go out through
// nlohmann itself: rare in replies, and equal by construction.
template <class BasicJson>
void write_as_nlohmann(Writer& writer, const BasicJson& value) {
  const std::string text = value.dump(-1, ' ', false, BasicJson::error_handler_t::replace);
  writer.RawValue(text.data(), text.size(), rapidjson::kStringType);
}

// Invalid UTF-8 becomes U+FFFD per maximal invalid subpart, as nlohmann's replace handler does.
void write_string(Writer& writer, std::string_view text, bool key) {
  const std::string replaced = is_valid_utf8(text) ? std::string() : lossy_utf8(text);
  const std::string_view valid = replaced.empty() ? text : replaced;
  const auto size = static_cast<rapidjson::SizeType>(valid.size());
  // Both take the length: the view need not end in a zero.
  if (key) {
    writer.Key(valid.data(), size);  // NOLINT(bugprone-suspicious-stringview-data-usage)
  } else {
    writer.String(valid.data(), size);  // NOLINT(bugprone-suspicious-stringview-data-usage)
  }
}

template <class BasicJson>
void write_value(Writer& writer, const BasicJson& value) {
  using Type = typename BasicJson::value_t;
  switch (value.type()) {
    case Type::null:
    case Type::discarded:
      writer.Null();
      return;
    case Type::boolean:
      writer.Bool(value.template get<bool>());
      return;
    case Type::number_integer:
      writer.Int64(value.template get<std::int64_t>());
      return;
    case Type::number_unsigned:
      writer.Uint64(value.template get<std::uint64_t>());
      return;
    case Type::string:
      write_string(writer, value.template get_ref<const std::string&>(), false);
      return;
    case Type::array:
      writer.StartArray();
      for (const auto& item : value) write_value(writer, item);
      writer.EndArray();
      return;
    case Type::object:
      writer.StartObject();
      for (const auto& [key, item] : value.items()) {
        write_string(writer, key, true);
        write_value(writer, item);
      }
      writer.EndObject();
      return;
    case Type::number_float:
    case Type::binary:
      write_as_nlohmann(writer, value);
      return;
  }
}

// RapidJSON writes the \u00XX escapes of control characters with capital hex digits, nlohmann
// with small ones. Outside strings JSON text has no backslash, and inside one every backslash
// starts an escape, so the escapes can be found by walking from one backslash to the next.
void lower_unicode_escapes(char* text, std::size_t size) {
  char* at = text;
  char* const end = text + size;
  while (at < end) {
    at = static_cast<char*>(std::memchr(at, '\\', static_cast<std::size_t>(end - at)));
    if (at == nullptr) return;
    if (at + 5 < end && at[1] == 'u') {
      for (char* digit = at + 2; digit < at + 6; ++digit) {
        if (*digit >= 'A' && *digit <= 'F') *digit = static_cast<char>(*digit - 'A' + 'a');
      }
      at += 6;
    } else {
      at += 2;
    }
  }
}

// The text in pieces, each written by one writer and joined once at the end. Long arrays are
// written in slices on several threads.
class Pieces {
 public:
  Pieces() { add(); }

  Buffer& current() { return *parts_.back(); }

  // `count` new pieces in text order, followed by a fresh current one.
  std::vector<Buffer*> add_slices(std::size_t count) {
    std::vector<Buffer*> slices;
    slices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) slices.push_back(&add());
    add();
    return slices;
  }

  // The pieces are mended and copied into place on several threads: for a reply of a hundred
  // megabytes the copy, and the fresh pages it touches, cost as much as the writing.
  std::string join() {
    std::vector<std::size_t> offsets;
    std::size_t total = 0;
    for (const auto& part : parts_) {
      offsets.push_back(total);
      total += part->GetSize();
    }
    std::string text;
    // The size handed to the callback can be the grown capacity (libstdc++ 12), so the callback
    // answers `total` itself.
    text.resize_and_overwrite(total, [&](char* out, std::size_t) {
      util::for_each_index(parts_.size(), worker_threads(), [&](std::size_t i) {
        auto& part = *parts_[i];
        char* at = out + offsets[i];
        std::memcpy(at, part.GetString(), part.GetSize());
        lower_unicode_escapes(at, part.GetSize());
      });
      return total;
    });
    return text;
  }

 private:
  Buffer& add() { return *parts_.emplace_back(std::make_unique<Buffer>()); }

  std::vector<std::unique_ptr<Buffer>> parts_;
};

// Below this many items an array is written on the calling thread.
constexpr std::size_t kItemsPerSlice = 1024;

template <class BasicJson>
bool has_long_array(const BasicJson& value) {
  if (value.is_array()) return value.size() >= 2 * kItemsPerSlice;
  if (!value.is_object()) return false;
  return std::any_of(value.begin(), value.end(),
                     [](const BasicJson& item) { return has_long_array(item); });
}

// An array of `count` items, item i written by write_item(writer, i); a long one in slices.
template <class WriteItem>
void write_array(Pieces& pieces, std::size_t count, const WriteItem& write_item) {
  pieces.current().Put('[');
  const std::size_t threads = worker_threads();
  const std::size_t slices =
      count < 2 * kItemsPerSlice ? 0 : std::min(threads * 4, count / kItemsPerSlice);
  const auto write_slice = [&](Buffer& buffer, std::size_t begin, std::size_t end) {
    Writer writer(buffer);
    for (std::size_t i = begin; i < end; ++i) {
      if (i != 0) buffer.Put(',');
      writer.Reset(buffer);
      write_item(writer, i);
    }
  };
  if (slices == 0) {
    write_slice(pieces.current(), 0, count);
  } else {
    const auto buffers = pieces.add_slices(slices);
    util::for_each_index(slices, threads, [&](std::size_t slice) {
      write_slice(*buffers[slice], count * slice / slices, count * (slice + 1) / slices);
    });
  }
  pieces.current().Put(']');
}

template <class BasicJson>
void write_long_array(Pieces& pieces, const BasicJson& array) {
  write_array(pieces, array.size(),
              [&](Writer& writer, std::size_t i) { write_value(writer, array[i]); });
}

class RecordWriter final : public JsonRecordWriter {
 public:
  explicit RecordWriter(Writer& writer) : writer_(writer) {}
  void start_object() override { writer_.StartObject(); }
  void end_object() override { writer_.EndObject(); }
  void key(std::string_view name) override { write_string(writer_, name, true); }
  void text(std::string_view value) override { write_string(writer_, value, false); }
  void number(std::uint64_t value) override { writer_.Uint64(value); }

 private:
  Writer& writer_;
};

template <class BasicJson>
void write_pieces(Pieces& pieces, const BasicJson& value) {
  if (!has_long_array(value)) {
    Writer writer(pieces.current());
    write_value(writer, value);
    return;
  }
  if (value.is_array()) return write_long_array(pieces, value);
  pieces.current().Put('{');
  bool first = true;
  for (const auto& [key, item] : value.items()) {
    if (!first) pieces.current().Put(',');
    first = false;
    Writer writer(pieces.current());
    write_string(writer, key, false);
    pieces.current().Put(':');
    write_pieces(pieces, item);
  }
  pieces.current().Put('}');
}

template <class BasicJson>
std::string write(const BasicJson& value) {
  Pieces pieces;
  write_pieces(pieces, value);
  return pieces.join();
}

}  // namespace

std::string write_json(const OrderedJson& value) {
  return write(value);
}

std::string write_json(const Json& value) {
  return write(value);
}

std::string write_json_array(std::size_t count, const WriteRecord& write_record) {
  Pieces pieces;
  write_array(pieces, count, [&](Writer& writer, std::size_t i) {
    RecordWriter record(writer);
    write_record(record, i);
  });
  return pieces.join();
}

}  // namespace vorlin::util
