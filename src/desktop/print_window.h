#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "desktop/windows.h"
#include "shell/app_handle.h"

namespace vorlin::desktop {

// Set for end-to-end runs (with --automation only): print straight to this PDF file instead of
// showing the print dialog, and wait this many milliseconds after a load instead of 400.
inline constexpr const char* kTestPrintPdfVariable = "VORLIN_TEST_PRINT_PDF";
inline constexpr const char* kTestPrintDelayVariable = "VORLIN_TEST_PRINT_DELAY_MS";

struct PrintSetup {
  WebKitWebContext* context = nullptr;
  std::chrono::milliseconds delay{400};
  std::optional<std::filesystem::path> test_pdf;
};

// The print settings of kTestPrintPdfVariable and kTestPrintDelayVariable, read only when
// automation is on.
PrintSetup print_setup_for(WebKitWebContext* context, bool automation);

// Main thread. A window whose view shows only the requested page, with no host bridge, no
// further windows and no navigation away. Each finished load prints the page once the delay
// has passed; a window closed before that prints nothing.
std::expected<void, std::string> open_print_window(Windows& windows, const PrintSetup& setup,
                                                   shell::PrintWindowRequest request);

}  // namespace vorlin::desktop
