// The floor of the start and memory benchmark: a bare WebKitGTK window that shows one line of
// text. Prints the wall-clock time (ms since the epoch) of the second frame after the page loaded,
// then "ready", and stays open until it is killed.
#include <gtk/gtk.h>
#include <stdio.h>
#include <webkit2/webkit2.h>


static void on_painted(GObject* view, GAsyncResult* result, gpointer data) {
  (void)data;
  GError* error = NULL;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (!value) {
    fprintf(stderr, "blank_page: %s\n", error->message);
    g_error_free(error);
    return;
  }
  printf("%.0f\nready\n", jsc_value_to_double(value));
  fflush(stdout);
  g_object_unref(value);
}

static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  (void)data;
  if (event != WEBKIT_LOAD_FINISHED) return;
  webkit_web_view_call_async_javascript_function(
      view,
      "return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(Date.now()))));",
      -1, NULL, NULL, NULL, NULL, on_painted, NULL);
}

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GtkWidget* view = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), "<!doctype html><p>Blank page</p>", "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
