#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlin::code_files {

// The walked paths by file name, kept only for the names the pending references end in, so a
// reference meets just the paths that end in its name.
class SuffixIndex {
 public:
  // `references`: the relative references that will be looked up.
  explicit SuffixIndex(const std::vector<std::string_view>& references);

  // One walked file; kept when some reference ends in its name.
  void add(std::string_view prefix, std::string_view name);

  // The best path equal to the reference or ending in "/" + reference: most leading directory
  // pieces shared with `from_dir`, then fewest pieces, then smallest in byte order.
  std::optional<std::string_view> best_match(std::string_view reference,
                                             const std::vector<std::string>& from_dir) const;

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  std::unordered_map<std::string, std::vector<std::string>, TextHash, std::equal_to<>>
      paths_by_name_;
};

}  // namespace vorlin::code_files
