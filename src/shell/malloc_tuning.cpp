/*
 * Sets glibc's arena limit and mmap threshold through mallopt, unless one of three environment
 * variables is set, even to an empty value.
 */
#include "shell/malloc_tuning.h"

#include <malloc.h>

namespace vorlin::shell {

bool tunes_malloc(const EnvLookup& env) {
  return !env(kMallocTunablesVariable) && !env("MALLOC_ARENA_MAX") &&
         !env("MALLOC_MMAP_THRESHOLD_");
}

void tune_malloc(const EnvLookup& env) {
  if (!tunes_malloc(env)) return;
  mallopt(M_ARENA_MAX, kMallocArenaMax);
  mallopt(M_MMAP_THRESHOLD, kMallocMmapThreshold);
}

}  // namespace vorlin::shell
