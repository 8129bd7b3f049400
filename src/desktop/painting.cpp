/*
 * Turns one reading of the painting inputs into environment variables, which processes started
 * later inherit.
 */
#include "desktop/painting.h"

#include <glib.h>

#include "shell/cpu_painting.h"

namespace vorlin::desktop {

bool choose_painting() {
  const shell::PaintingInputs inputs = shell::read_painting_inputs();
  // FALSE keeps a value that is already set.
  if (shell::paint_on_cpu(inputs)) g_setenv(shell::kCpuPaintingVariable, "1", FALSE);
  if (shell::limit_software_gl_threads(inputs)) {
    g_setenv(shell::kSoftwareGlThreadsVariable, shell::kSoftwareGlThreads, FALSE);
  }
  return shell::software_gl_only(inputs);
}

}  // namespace vorlin::desktop
