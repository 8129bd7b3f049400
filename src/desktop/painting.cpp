#include "desktop/painting.h"

#include <glib.h>

#include "shell/cpu_painting.h"

namespace vorlin::desktop {

void choose_painting() {
  if (shell::paint_on_cpu(shell::read_painting_inputs())) {
    g_setenv(shell::kCpuPaintingVariable, "1", FALSE);
  }
}

}  // namespace vorlin::desktop
