#pragma once

#include <glib.h>

#include <filesystem>
#include <string>
#include <thread>

namespace vorlin::desktop {

// The lean font configuration (shell/lean_font_config.h) for the processes WebKit starts, kept in
// `target`. A thread checks, while the window is built, whether the file there was made for this
// machine's fonts and configuration as they are now; one that was not is made again for the next
// start, once this one is under way, since making it slows a start down.
class WebFontConfig {
 public:
  // Does nothing where the user steers fontconfig himself through its variables.
  explicit WebFontConfig(std::filesystem::path target);
  ~WebFontConfig();
  WebFontConfig(const WebFontConfig&) = delete;
  WebFontConfig& operator=(const WebFontConfig&) = delete;

  // Waits for the check and, with an up-to-date file, points the processes started from now on
  // at it. Call on the main thread before the first web view loads.
  void apply();

 private:
  void remake();

  std::filesystem::path target_;
  std::thread thread_;
  std::string fingerprint_;
  bool up_to_date_ = false;
  guint remake_source_ = 0;
};

}  // namespace vorlin::desktop
