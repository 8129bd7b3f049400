/*
 * Wraps the given records in an object under "projects" and writes it with an indent of two,
 * replacing an earlier file.
 */
#include "support/registry_file.h"

#include "support/temp_dir.h"

namespace vorlin::testing_support {

void write_registry(const std::filesystem::path& path, const OrderedJson& records) {
  // write_bytes creates the file but not its folder, so this comes first.
  std::filesystem::create_directories(path.parent_path());
  OrderedJson file = OrderedJson::object();
  file["projects"] = records;
  write_bytes(path, file.dump(2));
}

}  // namespace vorlin::testing_support
