#include "shell/backend_shutdown.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace vorlin::shell {
namespace {

using namespace std::chrono_literals;

// Commands still running at quit, a queued one, an asset read and a watch thread that keeps
// posting events: none of them may reach the view once it is gone, and every thread ends.
TEST(BackendShutdown, TasksInFlightFinishJoinedAndNeverCallTheView) {
  std::atomic<int> wakes = 0;
  MainQueue main([&] { ++wakes; });
  WorkerPool commands(2);
  WorkerPool assets(1);
  std::atomic<bool> view_alive = true;
  std::atomic<int> view_calls = 0;
  std::atomic<int> calls_without_view = 0;
  auto view_call = [&] {
    ++view_calls;
    if (!view_alive) ++calls_without_view;
  };

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started = 0;
  std::atomic<int> finished = 0;
  auto slow_command = [&] {
    ++started;
    released.wait();
    main.post(view_call);  // its answer to the page
    ++finished;
  };
  ASSERT_TRUE(commands.submit(slow_command));
  ASSERT_TRUE(commands.submit(slow_command));
  ASSERT_TRUE(assets.submit(slow_command));
  std::atomic<bool> queued_ran = false;
  ASSERT_TRUE(commands.submit([&] { queued_ran = true; }));
  while (started < 3) std::this_thread::sleep_for(1ms);

  std::jthread watch([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      main.post(view_call);  // "docs-changed"
      std::this_thread::sleep_for(1ms);
    }
  });
  BackendShutdown shutdown(main, {&commands, &assets}, [&] {
    watch.request_stop();
    if (watch.joinable()) watch.join();
  });

  shutdown.begin();
  EXPECT_FALSE(commands.submit([] {}));
  EXPECT_FALSE(assets.submit([] {}));
  EXPECT_FALSE(watch.joinable());
  EXPECT_TRUE(shutdown.work_in_flight());
  main.run_pending();  // the loop still runs while the view lives
  const int calls_while_alive = view_calls;

  // The drain's time is up: the view goes, then the stuck commands end.
  view_alive = false;
  std::jthread releaser([&] {
    std::this_thread::sleep_for(50ms);
    release.set_value();
  });
  shutdown.finish();
  EXPECT_EQ(finished, 3);  // joined: every task had ended before finish returned
  EXPECT_FALSE(queued_ran);
  EXPECT_FALSE(shutdown.work_in_flight());
  main.run_pending();  // a stray wake after the end runs nothing
  EXPECT_EQ(view_calls, calls_while_alive);
  EXPECT_EQ(calls_without_view, 0);
}

TEST(MainQueue, RunsInOrderAndWakesOncePerBatch) {
  int wakes = 0;
  std::vector<int> ran;
  MainQueue main([&] { ++wakes; });
  main.post([&] { ran.push_back(1); });
  main.post([&] { ran.push_back(2); });
  EXPECT_EQ(wakes, 1);
  main.run_pending();
  main.post([&] { ran.push_back(3); });
  EXPECT_EQ(wakes, 2);
  main.run_pending();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace vorlin::shell
