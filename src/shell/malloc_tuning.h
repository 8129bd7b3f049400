#pragma once

#include "shell/startup.h"

namespace vorlin::shell {

// glibc gives every thread that allocates an arena of its own and keeps what is freed there, and
// after a large buffer is freed it serves the next ones from the heap too: once the start has read
// the listing and the texts on every core, tens of megabytes stay resident that nothing uses.
// Two arenas and a fixed mmap threshold (large buffers are mapped and unmapped) give them back.
inline constexpr const char* kMallocTunablesVariable = "GLIBC_TUNABLES";
inline constexpr int kMallocArenaMax = 2;
inline constexpr int kMallocMmapThreshold = 256 * 1024;

// Whether this process takes the settings: not when the user tunes the allocator himself.
bool tunes_malloc(const EnvLookup& env = process_env);

// Applies the settings to this process when it takes them. Call before any thread is started.
void tune_malloc(const EnvLookup& env = process_env);

}  // namespace vorlin::shell
