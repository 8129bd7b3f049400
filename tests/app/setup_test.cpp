/*
 * Runs setup_app with a fake environment and checks that the managed state then holds an AppState
 * whose registry path is built from XDG_DATA_HOME, after clearing VORLIN_PROJECTS_CONFIG from the
 * process environment.
 */
#include "app/setup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "projects/app_state.h"
#include "support/fake_env.h"

namespace vorlin::app {
namespace {

using testing_support::fake_env;

TEST(SetupApp, RegistersAppStateWithTheRegistryInTheDataFolder) {
  ::unsetenv("VORLIN_PROJECTS_CONFIG");
  shell::ManagedState state;
  ASSERT_TRUE(setup_app(state, config::app_config(), fake_env({{"XDG_DATA_HOME", "/d"}})));
  const auto app_state = state.get<projects::AppState>();
  ASSERT_NE(app_state, nullptr);
  EXPECT_EQ(app_state->registry_path, "/d/com.velmora.vorlin/projects.json");
}

}  // namespace
}  // namespace vorlin::app
