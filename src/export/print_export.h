#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "export/preview_state.h"
#include "shell/app_handle.h"

namespace vorlin::exports {

inline constexpr std::string_view kExportPreviewScheme = "export-preview";
inline constexpr std::string_view kPrintWindowPrefix = "print-";
inline constexpr int kPrintWindowWidth = 900;
inline constexpr int kPrintWindowHeight = 1000;

// "export-preview://localhost/<id>"
std::string export_preview_url(std::string_view id);

// Keeps the page under a fresh preview id and opens the print window that shows it; the page is
// forgotten when that window is destroyed.
std::expected<void, std::string> print_export(shell::AppHandle& app,
                                              const std::shared_ptr<PreviewState>& previews,
                                              std::string_view title, std::string html);

}  // namespace vorlin::exports
