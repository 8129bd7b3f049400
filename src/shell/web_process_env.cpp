/*
 * Puts settings for the web processes into this process's environment, which child processes
 * inherit, and records the names it handled.
 */
#include "shell/web_process_env.h"

#include <cstdlib>

#include "shell/malloc_tuning.h"

namespace vorlin::shell {

std::vector<std::pair<std::string, std::string>> web_process_variables(const EnvLookup& env) {
  std::vector<std::pair<std::string, std::string>> variables;
  if (tunes_malloc(env)) {
    variables.emplace_back("MALLOC_ARENA_MAX", std::to_string(kMallocArenaMax));
    variables.emplace_back("MALLOC_MMAP_THRESHOLD_", std::to_string(kMallocMmapThreshold));
  }
  if (!env(kOptimiseAfterVariable)) variables.emplace_back(kOptimiseAfterVariable, kOptimiseAfter);
  return variables;
}

namespace {
std::vector<std::string>& set_names() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

// Call tune_malloc first: the variables set here would make tunes_malloc answer no for this
// process too. A value already in the environment is kept, but its name is still recorded.
void tune_web_processes(const EnvLookup& env) {
  for (const auto& [name, value] : web_process_variables(env)) {
    ::setenv(name.c_str(), value.c_str(), 0);
    set_names().push_back(name);
  }
}

// Unlike the defaults above, this replaces an existing value.
void set_web_process_variable(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
  set_names().push_back(name);
}

const std::vector<std::string>& web_process_variable_names() {
  return set_names();
}

}  // namespace vorlin::shell
