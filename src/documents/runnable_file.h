#pragma once

#include <filesystem>

namespace vorlin::documents {

// The message with which opening a file that would run is refused until the user has agreed.
inline constexpr const char* kOpeningWouldRun = "Opening this file would run it";

// True for a file that the desktop's default handler would run rather than show: one with an
// execute bit, a launcher (.desktop), a script or a package or archive that installs or starts
// a program, or a file that starts as a script ("#!") or an executable (ELF).
bool desktop_would_run(const std::filesystem::path& path);

}  // namespace vorlin::documents
