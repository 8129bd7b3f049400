#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlin::code_files {

// The walked paths by file name, so a reference only meets the paths that end in its name.
class SuffixIndex {
 public:
  // Keeps a reference to `paths`, which must outlive the index.
  explicit SuffixIndex(const std::vector<std::string>& paths);

  // The best path equal to the reference or ending in "/" + reference: most leading directory
  // pieces shared with `from_dir`, then fewest pieces, then smallest in byte order.
  std::optional<std::string_view> best_match(std::string_view reference,
                                             const std::vector<std::string>& from_dir) const;

 private:
  static constexpr std::uint32_t kEnd = UINT32_MAX;

  const std::vector<std::string>& paths_;
  std::unordered_map<std::string_view, std::uint32_t> first_by_name_;
  std::vector<std::uint32_t> next_same_name_;
};

}  // namespace vorlin::code_files
