/*
 * Provides what start-up needs before a window exists: the application context, the per-user
 * folders and the texts for failures. The context is built on a separate thread whose stack size
 * the caller picks, and the calling thread blocks until it ends. Folder lookups read the
 * environment through a passed-in function, so they can run against other values than the real
 * ones, though the fallback for the home folder asks the system.
 */
#include "shell/startup.h"

#include <pthread.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <vector>

namespace vorlin::shell {
namespace {

// Shared between the two threads and living on the caller's stack. The pointers are borrowed, and
// the join keeps everything alive while the builder runs.
struct ContextJob {
  const assets::EmbeddedTable* table;
  const ContextBuilder* builder;
  std::optional<AppContext> result;
};

void* context_thread_main(void* raw) {
  auto* job = static_cast<ContextJob*>(raw);
  try {
    job->result = (*job->builder)(*job->table);
  } catch (...) {
    job->result.reset();
  }
  return nullptr;
}

std::optional<std::filesystem::path> home_dir(const EnvLookup& env) {
  if (auto home = env("HOME"); home && !home->empty()) return std::filesystem::path(*home);
  // HOME may be unset under some service managers; the password database still knows.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it knows no limit, and 16384 bytes are used then.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A return of 0 does not mean the user was found: without an entry the call succeeds and leaves
  // found null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir) {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

// With the variable at /data and the identifier app the result is /data/app. With it unset, empty
// or relative, the home folder, home_relative and the identifier are joined.
std::expected<std::filesystem::path, std::string> xdg_dir(const char* variable,
                                                          const char* home_relative,
                                                          std::string_view identifier,
                                                          const EnvLookup& env) {
  // The XDG rules ignore relative values.
  if (auto value = env(variable); value && !value->empty() && value->front() == '/') {
    return std::filesystem::path(*value) / identifier;
  }
  const auto home = home_dir(env);
  if (!home) {
    return std::unexpected(std::string("no per-user folder: neither ") + variable +
                           " nor a home folder is known");
  }
  return *home / home_relative / identifier;
}

}  // namespace

AppContext generate_context(const assets::EmbeddedTable& table) {
  return AppContext{&config::app_config(), &table, &config::permission_table()};
}

std::expected<AppContext, ContextFailure> build_context_on_thread(
    const assets::EmbeddedTable& table, std::size_t stack_size, const ContextBuilder& builder) {
  ContextJob job{&table, &builder, std::nullopt};
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    return std::unexpected(ContextFailure::thread_not_created);
  }
  pthread_t thread;
  // A stack size the system rejects stops the chain before a thread is created, and is reported
  // like a failed creation. The attributes are destroyed either way, as a running thread no longer
  // needs them.
  const bool created = pthread_attr_setstacksize(&attributes, stack_size) == 0 &&
                       pthread_create(&thread, &attributes, context_thread_main, &job) == 0;
  pthread_attr_destroy(&attributes);
  if (!created) return std::unexpected(ContextFailure::thread_not_created);
  // Must come before the join, after which the handle is no longer valid. The name only helps
  // debugging, so its result is ignored.
  pthread_setname_np(thread, "vorlin-context");
  // Besides waiting, the join makes the result written by the other thread visible here.
  pthread_join(thread, nullptr);
  if (!job.result) return std::unexpected(ContextFailure::build_failed);
  return *job.result;
}

std::string_view context_failure_message(ContextFailure failure) {
  switch (failure) {
    case ContextFailure::thread_not_created:
      return "unable to create thread with 8MiB stack";
    case ContextFailure::build_failed:
      break;
  }
  return "failed to build the generated application context";
}

std::string run_failure_message(std::string_view failure) {
  return "error while running Vorlin: " + std::string(failure);
}

std::optional<std::string> process_env(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty stay distinct: an empty variable gives an empty string, which callers may
  // treat as set.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::expected<std::filesystem::path, std::string> app_data_dir(std::string_view identifier,
                                                               const EnvLookup& env) {
  return xdg_dir("XDG_DATA_HOME", ".local/share", identifier, env);
}

std::expected<std::filesystem::path, std::string> app_cache_dir(std::string_view identifier,
                                                                const EnvLookup& env) {
  return xdg_dir("XDG_CACHE_HOME", ".cache", identifier, env);
}

}  // namespace vorlin::shell
