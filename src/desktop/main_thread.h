#pragma once

#include <functional>

namespace vorlin::desktop {

// Runs the task on the GTK main thread: at once when called there, else as soon as the loop is
// free. Never blocks the caller.
void invoke_on_main(std::function<void()> task);

// Runs the task on the main thread on a later turn of the loop, even when called from it.
void post_to_main(std::function<void()> task);

}  // namespace vorlin::desktop
