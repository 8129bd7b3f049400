#include "shell/backend_shutdown.h"

#include <algorithm>

namespace vorlin::shell {

void BackendShutdown::begin() {
  if (begun_) return;
  begun_ = true;
  for (WorkerPool* pool : pools_) pool->close();
  if (stop_background_) stop_background_();
}

bool BackendShutdown::work_in_flight() const {
  return std::ranges::any_of(
      pools_, [](WorkerPool* pool) { return !pool->wait_idle(std::chrono::milliseconds(0)); });
}

void BackendShutdown::finish() {
  if (finished_) return;
  begin();
  finished_ = true;
  main_.close();
  for (WorkerPool* pool : pools_) pool->join();
  // Threads the background work started are joined as it is stopped once more, now that no
  // request can hold on to it any longer.
  if (stop_background_) stop_background_();
  main_.discard();
}

}  // namespace vorlin::shell
