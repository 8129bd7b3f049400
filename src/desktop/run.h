#pragma once

namespace vorlin::desktop {

// Assembles the application and runs it; the process's exit code.
int run(int argc, char** argv);

}  // namespace vorlin::desktop
