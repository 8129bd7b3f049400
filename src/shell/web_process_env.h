#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shell/startup.h"

namespace vorlin::shell {

// The web and network processes WebKit starts inherit this process's environment, but not what
// mallopt set in it, nor any setting of their JavaScript engine: both reach them as variables.
//
// The allocator's settings of this process (see malloc_tuning.h), by the variables glibc reads:
// a fixed mmap threshold keeps the freed buffers of the start from staying resident in the web
// process's heap (about 5 MB there).
//
// JavaScriptCore compiles a function with its optimising tier once it has run a thousand
// times; most of the page's functions pass that during the start only (React's first renders,
// the listing's tree), and their optimised code and the compiler's own memory stayed resident:
// about 5 MB. Five times as many runs keep that tier for the code that stays hot, such as the
// Markdown parsing in the tree workers; twenty times saved no more and slowed the start.
inline constexpr const char* kOptimiseAfterVariable = "JSC_thresholdForOptimizeAfterWarmUp";
inline constexpr const char* kOptimiseAfter = "5000";

// The variables to set, each one the user has not set himself.
std::vector<std::pair<std::string, std::string>> web_process_variables(const EnvLookup& env);

// Sets them. Call before the first web view is created.
void tune_web_processes(const EnvLookup& env = process_env);

// Sets one more on the main thread later on, for the processes started from then on.
void set_web_process_variable(const std::string& name, const std::string& value);

// The names set for WebKit's processes: the programs the user opens from here do not inherit them.
const std::vector<std::string>& web_process_variable_names();

}  // namespace vorlin::shell
