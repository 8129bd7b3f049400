/*
 * Owns the open windows and drops each one when its GTK widget is destroyed. The window's callback
 * leads to forget, which takes the entry out at once but puts off freeing the object to a later
 * turn of the main loop.
 */
#include "desktop/windows.h"

#include <algorithm>

#include "desktop/main_thread.h"

namespace vorlin::desktop {

AppWindow& Windows::open(const WindowOptions& options, WebKitWebView* view) {
  // The callback keeps `this`, so this list must outlive its windows. Held by pointer, a window
  // stays in place when the vector grows.
  windows_.push_back(
      std::make_unique<AppWindow>(options, view, [this](AppWindow* window) { forget(window); }));
  return *windows_.back();
}

AppWindow* Windows::find(std::string_view label) const {
  for (const auto& window : windows_) {
    if (window->label() == label) return window.get();
  }
  return nullptr;
}

std::string Windows::label_of(WebKitWebView* view) const {
  for (const auto& window : windows_) {
    if (window->web_view() == view) return window->label();
  }
  return {};
}

// A copy, so a caller can close windows while going through it.
std::vector<AppWindow*> Windows::all() const {
  std::vector<AppWindow*> result;
  result.reserve(windows_.size());
  for (const auto& window : windows_) result.push_back(window.get());
  return result;
}

void Windows::forget(AppWindow* window) {
  // Called from the window's own destroy signal: free it once that signal has returned.
  const auto found = std::find_if(windows_.begin(), windows_.end(),
                                  [window](const auto& entry) { return entry.get() == window; });
  if (found == windows_.end()) return;
  // Shared because a lambda holding a unique_ptr could not be copied.
  std::shared_ptr<AppWindow> closing(std::move(*found));
  windows_.erase(found);
  post_to_main([closing] {});
  if (windows_.empty() && on_last_closed_) on_last_closed_();
}

}  // namespace vorlin::desktop
