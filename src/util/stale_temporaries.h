#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string_view>

namespace vorlin::util {

// The process id in a temporary file name the writer makes (".{name}.{pid}.{nanos}.tmp"), or
// none for any other name.
std::optional<pid_t> temporary_file_owner(std::string_view name);

// A temporary file left untouched this long by a process that no longer runs is left over from
// a save that was killed. The wait spares a save of the same folder from another machine or
// another process-id namespace, whose process ids mean nothing here.
inline constexpr std::chrono::seconds kStaleTemporaryAge{60};

// Removes the writer's temporary files in the open folder whose process no longer runs and that
// have not changed for kStaleTemporaryAge; never one of a live process. Failures are ignored.
void remove_stale_temporary_files(int directory_fd);

}  // namespace vorlin::util
