/*
 * Closes the held descriptor on destruction and before taking over another one; self-assignment
 * leaves it open.
 */
#include "util/unique_fd.h"

#include <unistd.h>

namespace vorlin::util {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace vorlin::util
