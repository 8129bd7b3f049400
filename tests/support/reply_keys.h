#pragma once

#include <string>
#include <vector>

#include "shell/command_channel.h"
#include "util/json.h"

namespace vorlin::testing_support {

// The top-level keys of a reply's object, in the order the channel's text gives them.
inline std::vector<std::string> reply_keys(const OrderedJson& reply) {
  const auto sent = OrderedJson::parse(shell::channel_response(200, reply).body);
  std::vector<std::string> keys;
  for (const auto& [key, value] : sent.items()) keys.push_back(key);
  return keys;
}

inline const std::vector<std::string> kFileRecordKeys = {"path", "name", "content", "size",
                                                         "lastModified"};

}  // namespace vorlin::testing_support
