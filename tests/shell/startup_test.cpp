/*
 * Checks three parts of starting up: building the app context on a thread with a stack of a given
 * size, the messages for failures, and the choice of the data folder from the environment.
 * build_context_on_thread returns either the context or a ContextFailure, and its builder can be
 * replaced, which the tests use to look inside the thread and to make it fail.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "support/fake_env.h"

namespace vorlin::shell {
namespace {

using testing_support::fake_env;

TEST(ContextThread, BuildsOnAThreadWithTheRequestedStack) {
  std::size_t seen_stack = 0;
  const auto context = build_context_on_thread(
      assets::embedded_table(), kContextStackSize, [&](const assets::EmbeddedTable& table) {
        // This runs on the new thread, so pthread_self names that thread and the size read is that
        // of its own stack.
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &seen_stack);
        pthread_attr_destroy(&attributes);
        return generate_context(table);
      });
  ASSERT_TRUE(context);
  // Not an exact match, as the system may give a thread more stack than was asked for.
  EXPECT_GE(seen_stack, kContextStackSize);
  EXPECT_EQ(context->config->main_window.label, "main");
  // Compares addresses: the context must point at the shared table and not at a copy.
  EXPECT_EQ(context->permissions, &config::permission_table());
}

TEST(ContextThread, ReportsEachFailureWithItsMessage) {
  // The exception has to be caught on the thread that runs the builder, since one that escapes a
  // thread's function ends the whole program. The caller sees it only as build_failed.
  const auto failed = build_context_on_thread(
      assets::embedded_table(), kContextStackSize,
      [](const assets::EmbeddedTable&) -> AppContext { throw std::bad_alloc(); });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), ContextFailure::build_failed);

  // No address space holds a stack this large, so the thread cannot start.
  const auto not_started = build_context_on_thread(assets::embedded_table(), std::size_t{1} << 60);
  ASSERT_FALSE(not_started);
  EXPECT_EQ(not_started.error(), ContextFailure::thread_not_created);
  EXPECT_EQ(context_failure_message(ContextFailure::thread_not_created),
            "unable to create thread with 8MiB stack");
  EXPECT_EQ(run_failure_message("cannot open display"),
            "error while running Vorlin: cannot open display");
}

struct DataDirCase {
  // Also serves as the test's name suffix, so it must be unique and consist of letters, digits and
  // underscores.
  const char* label;
  std::map<std::string, std::string> env;
  const char* expected;
};

class AppDataDirTable : public testing::TestWithParam<DataDirCase> {};

TEST_P(AppDataDirTable, FollowsTheXdgRules) {
  const auto dir = app_data_dir("com.velmora.vorlin", fake_env(GetParam().env));
  ASSERT_TRUE(dir) << dir.error();
  EXPECT_EQ(dir->string(), GetParam().expected);
}

// XDG_DATA_HOME counts only as an absolute path; when it is unset, empty or relative like "rel",
// the folder is .local/share under HOME.
INSTANTIATE_TEST_SUITE_P(
    Table, AppDataDirTable,
    testing::Values(DataDirCase{"xdg",
                                {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/h"}},
                                "/x/data/com.velmora.vorlin"},
                    DataDirCase{"home", {{"HOME", "/h"}}, "/h/.local/share/com.velmora.vorlin"},
                    DataDirCase{"empty_xdg",
                                {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
                                "/h/.local/share/com.velmora.vorlin"},
                    DataDirCase{"relative_xdg_ignored",
                                {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}},
                                "/h/.local/share/com.velmora.vorlin"}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace vorlin::shell
