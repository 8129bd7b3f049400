#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "assets/early_answers.h"
#include "assets/embedded_table.h"
#include "config/app_config.h"
#include "config/permission_table.h"
#include "shell/managed_state.h"

namespace vorlin::shell {

// What the desktop layer needs to open the window and serve the page: built once, never changed.
struct AppContext {
  const config::AppConfig* config = nullptr;
  const assets::EmbeddedTable* assets = nullptr;
  const config::PermissionTable* permissions = nullptr;
  assets::PreparedAnswers* prepared_answers = nullptr;  // the page's first answers, made ahead
};

AppContext generate_context(const assets::EmbeddedTable& table);

inline constexpr std::size_t kContextStackSize = std::size_t{8} * 1024 * 1024;

enum class ContextFailure { thread_not_created, build_failed };

using ContextBuilder = std::function<AppContext(const assets::EmbeddedTable&)>;

// Builds the context on a thread of its own with the given stack and waits for it.
std::expected<AppContext, ContextFailure> build_context_on_thread(
    const assets::EmbeddedTable& table, std::size_t stack_size = kContextStackSize,
    const ContextBuilder& builder = generate_context);

// The line written to standard error for each failure.
std::string_view context_failure_message(ContextFailure failure);
std::string run_failure_message(std::string_view failure);

// The exit code of every start-up failure.
inline constexpr int kStartupFailureExit = 101;

// Reads an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(const char*)>;
std::optional<std::string> process_env(const char* name);

// The per-user application data folder: $XDG_DATA_HOME (when absolute), else ~/.local/share,
// joined with the identifier. Nothing is created.
std::expected<std::filesystem::path, std::string> app_data_dir(std::string_view identifier,
                                                               const EnvLookup& env = process_env);

// The per-user cache folder for the identifier: $XDG_CACHE_HOME, else ~/.cache.
std::expected<std::filesystem::path, std::string> app_cache_dir(std::string_view identifier,
                                                                const EnvLookup& env = process_env);

}  // namespace vorlin::shell
