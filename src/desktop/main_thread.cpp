#include "desktop/main_thread.h"

#include <glib.h>

#include <atomic>
#include <thread>

namespace vorlin::desktop {
namespace {

std::atomic<std::thread::id> main_thread_id;

gboolean run_pending(gpointer) {
  main_queue().run_pending();
  return G_SOURCE_REMOVE;
}

bool on_main_thread() {
  return std::this_thread::get_id() == main_thread_id.load();
}

}  // namespace

void bind_main_thread() {
  main_thread_id.store(std::this_thread::get_id());
}

shell::MainQueue& main_queue() {
  // g_idle_add_full is safe from any thread; the task waits for the loop, never running on the
  // calling thread the way g_main_context_invoke does once the loop has ended.
  static shell::MainQueue queue(
      [] { g_idle_add_full(G_PRIORITY_DEFAULT, run_pending, nullptr, nullptr); });
  return queue;
}

void invoke_on_main(std::function<void()> task) {
  if (on_main_thread() && !main_queue().closed()) {
    task();
    return;
  }
  main_queue().post(std::move(task));
}

void post_to_main(std::function<void()> task) {
  main_queue().post(std::move(task));
}

}  // namespace vorlin::desktop
