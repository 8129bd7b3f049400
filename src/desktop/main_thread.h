#pragma once

#include <functional>

#include "shell/main_queue.h"

namespace vorlin::desktop {

// Names the calling thread as the GTK main thread; called once, before the loop starts.
void bind_main_thread();

// The queue every main-thread task goes through; closed at shutdown so no late task runs.
shell::MainQueue& main_queue();

// Runs the task on the GTK main thread: at once when called there, else as soon as the loop is
// free. Never blocks the caller, and never runs the task on the caller's thread otherwise.
void invoke_on_main(std::function<void()> task);

// Runs the task on the main thread on a later turn of the loop, even when called from it.
void post_to_main(std::function<void()> task);

}  // namespace vorlin::desktop
