#pragma once

#include <filesystem>
#include <thread>

namespace vorlin::desktop {

// The lean font configuration (shell/lean_font_config.h) for the processes WebKit starts: made on
// a thread while the window is built, written to `target`.
class WebFontConfig {
 public:
  // Does nothing where the user steers fontconfig himself through its variables.
  explicit WebFontConfig(std::filesystem::path target);
  ~WebFontConfig();
  WebFontConfig(const WebFontConfig&) = delete;
  WebFontConfig& operator=(const WebFontConfig&) = delete;

  // Waits for it and, once written, points the processes started from now on at it. Call before
  // the first web view loads; a configuration that could not be made leaves fontconfig as it was.
  void apply();

 private:
  std::filesystem::path target_;
  std::thread thread_;
  bool written_ = false;
};

}  // namespace vorlin::desktop
