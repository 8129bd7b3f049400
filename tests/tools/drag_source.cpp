// A drag source for end-to-end tests: a small window at a given place that offers the URIs
// given on its command line as text/uri-list. A pointer pressed on it and moved away starts
// a real GTK drag. It reports on standard output:
//   ready X Y WIDTH HEIGHT   once the window is on screen (root coordinates)
//   dropped                  when a drop target accepted the drag
//   failed                   when the drag ended without a drop
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 160;

struct Source {
  std::vector<std::string> uris;
  GtkWidget* window = nullptr;
};

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void on_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint,
                 gpointer user_data) {
  auto* source = static_cast<Source*>(user_data);
  std::vector<gchar*> list;
  for (auto& uri : source->uris) list.push_back(uri.data());
  list.push_back(nullptr);
  gtk_selection_data_set_uris(data, list.data());
}

gboolean on_failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
  say("failed");
  return TRUE;  // no animation back to the source
}

void on_end(GtkWidget*, GdkDragContext* context, gpointer) {
  if (gdk_drag_drop_succeeded(context)) say("dropped");
}

gboolean on_mapped(GtkWidget* widget, GdkEvent*, gpointer) {
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  say("ready " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(kSize) + " " +
      std::to_string(kSize));
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s X Y URI...\n", argv[0]);
    return 2;
  }
  Source source;
  for (int i = 3; i < argc; ++i) source.uris.emplace_back(argv[i]);

  source.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(source.window), "drag source");
  gtk_window_set_decorated(GTK_WINDOW(source.window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(source.window), kSize, kSize);
  gtk_window_move(GTK_WINDOW(source.window), std::atoi(argv[1]), std::atoi(argv[2]));

  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(area), gtk_label_new("drag me"));
  gtk_container_add(GTK_CONTAINER(source.window), area);

  GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(on_data_get), &source);
  g_signal_connect(area, "drag-failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(area, "drag-end", G_CALLBACK(on_end), nullptr);
  g_signal_connect(source.window, "map-event", G_CALLBACK(on_mapped), nullptr);
  g_signal_connect(source.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  gtk_widget_show_all(source.window);
  gtk_main();
  return 0;
}
