#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace vorlin::desktop {

struct WindowOptions {
  std::string label;
  std::string title;
  int width = 0;  // inner size, logical pixels
  int height = 0;
  int min_width = 0;
  int min_height = 0;
};

// A top-level window holding one web view below an (optional) menu bar. Closing it, by the
// window system or by request_close, goes through the page's beforeunload question first.
class AppWindow {
 public:
  // Takes the view (a floating widget) into the window; on_destroyed runs once the window is gone.
  AppWindow(const WindowOptions& options, WebKitWebView* view,
            std::function<void(AppWindow*)> on_destroyed);
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  const std::string& label() const { return label_; }
  GtkWindow* gtk_window() const { return window_; }
  WebKitWebView* web_view() const { return view_; }
  // The vertical box holding the view; a menu bar goes in at its top.
  GtkBox* content_box() const { return box_; }

  // The icon theme's icon of that name; the given PNG images where the theme has none (a run
  // from the build tree). Before show().
  void set_icon(const std::string& name, std::span<const std::string_view> fallback_pngs);
  void show();
  // Asks the page (beforeunload) and closes the window when it agrees.
  void request_close();
  // Runs instead of the destruction once the page agreed to close; it calls destroy() itself.
  void set_close_handler(std::function<void()> handler) { on_close_ = std::move(handler); }
  void hide();
  void destroy();

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_view_close(WebKitWebView*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);

  std::string label_;
  GtkWindow* window_ = nullptr;
  GtkBox* box_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::function<void(AppWindow*)> on_destroyed_;
  std::function<void()> on_close_;
};

}  // namespace vorlin::desktop
