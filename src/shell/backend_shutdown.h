#pragma once

#include <functional>
#include <vector>

#include "shell/main_queue.h"
#include "shell/worker_pool.h"

namespace vorlin::shell {

// Ends the backend's work in an order that keeps every view call on the main thread and before
// the view goes. begin() refuses new requests, drops work that has not started and stops the
// background work (the project watch); the desktop then lets the work in flight finish while the
// window still lives, for a bounded time; finish(), once the view is gone, keeps any late answer
// from running, joins every thread and destroys what is left on the main thread.
class BackendShutdown {
 public:
  BackendShutdown(MainQueue& main, std::vector<WorkerPool*> pools,
                  std::function<void()> stop_background)
      : main_(main), pools_(std::move(pools)), stop_background_(std::move(stop_background)) {}

  // Main thread; idempotent.
  void begin();
  bool work_in_flight() const;
  // Main thread, after the view is gone; idempotent.
  void finish();

 private:
  MainQueue& main_;
  std::vector<WorkerPool*> pools_;
  std::function<void()> stop_background_;
  bool begun_ = false;
  bool finished_ = false;
};

}  // namespace vorlin::shell
