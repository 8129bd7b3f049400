#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/window.h"

namespace vorlin::desktop {

// The program's open windows by label. Main thread only.
class Windows {
 public:
  explicit Windows(std::function<void()> on_last_closed)
      : on_last_closed_(std::move(on_last_closed)) {}

  // Creates a window around the view; it leaves this list when it is destroyed.
  AppWindow& open(const WindowOptions& options, WebKitWebView* view);

  AppWindow* find(std::string_view label) const;
  std::string label_of(WebKitWebView* view) const;
  std::vector<AppWindow*> all() const;

 private:
  void forget(AppWindow* window);

  std::vector<std::unique_ptr<AppWindow>> windows_;
  std::function<void()> on_last_closed_;
};

}  // namespace vorlin::desktop
