/*
 * Builds a GTK top-level window around one web view and takes it through its closing in stages. A
 * close request goes to the page, the view's "close" signal brings its consent, and a close
 * handler or plain destruction follows; a direct destroy() skips the page. GTK's "destroy" signal
 * comes last and tells the owner. The signal handlers hold this object as a raw pointer, so it has
 * to live until that signal has returned.
 */
#include "desktop/window.h"

#include "desktop/gobject_ptr.h"

namespace vorlin::desktop {

AppWindow::AppWindow(const WindowOptions& options, WebKitWebView* view,
                     std::function<void(AppWindow*)> on_destroyed)
    : label_(options.label), view_(view), on_destroyed_(std::move(on_destroyed)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, options.title.c_str());
  // Placed by the window system: no position and no centring.
  gtk_window_set_position(window_, GTK_WIN_POS_NONE);
  gtk_window_set_default_size(window_, options.width, options.height);
  // GDK_HINT_MIN_SIZE makes GTK read just the two minimum fields; the zeroes in the others set no
  // limit.
  GdkGeometry geometry{};
  geometry.min_width = options.min_width;
  geometry.min_height = options.min_height;
  gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);

  box_ = GTK_BOX(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0));
  // Packed from the end and expanding, so a bar packed later from the start sits above it and the
  // view takes the height left over.
  gtk_box_pack_end(box_, GTK_WIDGET(view_), TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(box_));

  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);
}

void AppWindow::set_icon(const std::string& name, std::span<const std::string_view> fallback_pngs) {
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), name.c_str())) {
    gtk_window_set_icon_name(window_, name.c_str());
    return;
  }
  GList* icons = nullptr;
  for (std::string_view png : fallback_pngs) {
    auto loader =
        GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (!loader) continue;
    const bool written = gdk_pixbuf_loader_write(
        loader.get(), reinterpret_cast<const guchar*>(png.data()), png.size(), nullptr);
    // Closed in any case: an open loader complains when it is freed.
    if (gdk_pixbuf_loader_close(loader.get(), nullptr) && written) {
      if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get())) {
        // The loader owns the pixbuf and is freed at the end of this round, so the list takes a
        // reference of its own.
        icons = g_list_append(icons, g_object_ref(pixbuf));
      }
    }
  }
  if (icons != nullptr) gtk_window_set_icon_list(window_, icons);
  // The window keeps its own references to the icons, so the list and ours are released here.
  g_list_free_full(icons, g_object_unref);
}

void AppWindow::show() {
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_widget_grab_focus(GTK_WIDGET(view_));
}

void AppWindow::request_close() {
  // A page whose process hangs or has gone cannot answer beforeunload.
  if (!webkit_web_view_get_is_web_process_responsive(view_)) {
    // This emits "destroy" but no "delete-event", so it does not come back here; a close handler
    // is not run on this path.
    gtk_widget_destroy(GTK_WIDGET(window_));
    return;
  }
  // The answer comes later as the view's "close" signal; if the page refuses, the window stays
  // open.
  webkit_web_view_try_close(view_);
}

gboolean AppWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<AppWindow*>(self)->request_close();
  return TRUE;  // the view's "close" signal destroys the window once the page agrees
}

void AppWindow::hide() {
  gtk_widget_hide(GTK_WIDGET(window_));
}

void AppWindow::destroy() {
  gtk_widget_destroy(GTK_WIDGET(window_));
}

void AppWindow::on_view_close(WebKitWebView*, gpointer self) {
  auto* window = static_cast<AppWindow*>(self);
  if (window->on_close_) {
    // Once: the handler destroys the window when it is ready.
    auto handler = std::move(window->on_close_);
    // A moved-from std::function has no specified state. Cleared, it lets a second "close" go
    // straight to destroy().
    window->on_close_ = nullptr;
    handler();
    return;
  }
  window->destroy();
}

void AppWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<AppWindow*>(self);
  // The view may outlive the window if others hold it, and must not signal into a freed object.
  g_signal_handlers_disconnect_by_data(window->view_, window);
  // Last, since the owner may let go of this object in the callback.
  if (window->on_destroyed_) window->on_destroyed_(window);
}

}  // namespace vorlin::desktop
