#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"
#include "util/read_to_end.h"
#include "util/unique_fd.h"

namespace vorlin::util {
namespace {

using testing_support::TempDir;

// The size the file had when it was opened is only a hint: one that grows past the limit while
// it is read is refused as well.
TEST(ReadToEnd, RefusesWhatGrowsPastTheLimit) {
  TempDir dir;
  struct Case {
    std::size_t bytes;
    std::size_t hint;
    bool read;
  };
  for (const Case& c : {Case{10, 10, true}, Case{10, 0, true}, Case{11, 0, false},
                        Case{11, 11, false}, Case{5000, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.bytes) + " bytes, hint " + std::to_string(c.hint));
    const auto path = dir.write_file("f.md", std::string(c.bytes, 'x'));
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd);
    const auto text = read_to_end(fd.get(), c.hint, 10);
    EXPECT_EQ(text.has_value(), c.read);
    if (c.read) {
      EXPECT_EQ(text->size(), c.bytes);
    } else {
      EXPECT_TRUE(is_too_large(text.error()));
    }
  }
}

}  // namespace
}  // namespace vorlin::util
