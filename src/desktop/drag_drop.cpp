/*
 * Takes over drags from other programs that offer a URI list and reports them to the page as
 * "enter", "over", "leave" and "drop" events; other drags are left to WebKit. The first motion
 * over the view starts following a drag and requests its data, which arrives later in
 * on_data_received. A drop is finished by whichever comes last, the drop signal or the data. All
 * handlers of a view share one ExternalDrag, which is freed with the view.
 */
#include "desktop/drag_drop.h"

#include <string>
#include <vector>

#include "desktop/event_emitter.h"
#include "desktop/gobject_ptr.h"
#include "util/utf8.h"

namespace vorlin::desktop {
namespace {

constexpr const char* kUriList = "text/uri-list";
// Marks a drag context as ours for good, so data that arrives after a leave is not handed to
// WebKit.
constexpr const char* kTakenMark = "vorlin-external-drag";

// The drag from another program that the view is following. GTK sends "drag-leave" right before
// "drag-drop", so a leave is only reported once the loop is idle and no drop has followed it.
struct ExternalDrag {
  // Held without a reference: the view owns this object, and a reference back would keep both
  // alive.
  WebKitWebView* view = nullptr;
  GObjectPtr<GdkDragContext> context;
  std::vector<std::string> paths;
  // Tells data that has not arrived from data that held no local file, since paths is empty in
  // both cases.
  bool have_paths = false;
  bool dropping = false;
  // The id of the idle source that will report the leave, or 0 when none is waiting.
  guint pending_leave = 0;
  int x = 0;
  int y = 0;

  // The comparison by address is sound because the held reference keeps the context alive, so its
  // address can't pass to another drag.
  bool follows(GdkDragContext* other) const { return context && context.get() == other; }
  bool entered() const { return have_paths && !paths.empty(); }

  void cancel_leave() {
    if (pending_leave != 0) g_source_remove(pending_leave);
    pending_leave = 0;
  }

  void reset() {
    cancel_leave();
    context = {};
    paths.clear();
    have_paths = false;
    dropping = false;
  }
};

GdkAtom uri_list_atom() {
  return gdk_atom_intern_static_string(kUriList);
}

bool offers_uri_list(GdkDragContext* context) {
  const GdkAtom wanted = uri_list_atom();
  for (GList* item = gdk_drag_context_list_targets(context); item != nullptr; item = item->next) {
    // The list belongs to the context and must not be freed here.
    if (GDK_POINTER_TO_ATOM(item->data) == wanted) return true;
  }
  return false;
}

void take(GdkDragContext* context) {
  g_object_set_data(G_OBJECT(context), kTakenMark, GINT_TO_POINTER(1));
}

bool taken(GdkDragContext* context) {
  return g_object_get_data(G_OBJECT(context), kTakenMark) != nullptr;
}

bool is_this_host(const char* host) {
  return host == nullptr || *host == '\0' || g_ascii_strcasecmp(host, "localhost") == 0 ||
         g_ascii_strcasecmp(host, g_get_host_name()) == 0;
}

// Local files only: other schemes, other hosts and URIs that do not parse are left out.
std::vector<std::string> local_paths(GtkSelectionData* data) {
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  if (uris == nullptr) return paths;
  for (gchar** uri = uris; *uri != nullptr; ++uri) {
    gchar* host = nullptr;
    gchar* filename = g_filename_from_uri(*uri, &host, nullptr);
    if (filename != nullptr && is_this_host(host) && g_path_is_absolute(filename)) {
      // File names need not be UTF-8, while the event's payload is text.
      paths.push_back(util::lossy_utf8(filename));
    }
    // g_free accepts null, so URIs that were left out need no case of their own.
    g_free(filename);
    g_free(host);
  }
  g_strfreev(uris);
  return paths;
}

Json position_of(const ExternalDrag& drag) {
  return Json{{"x", drag.x}, {"y", drag.y}};
}

void send(const ExternalDrag& drag, const char* type, bool with_paths, bool with_position) {
  Json payload{{"type", type}};
  if (with_paths) payload["paths"] = drag.paths;
  if (with_position) payload["position"] = position_of(drag);
  deliver_event(drag.view, kDragDropEvent, payload);
}

// Sends the event before the reset, which clears the paths it carries. The source is told whether
// the drop was accepted, and the first FALSE tells it not to delete its data, so the files stay
// where they are.
void finish_drop(ExternalDrag& drag, guint time) {
  const bool accepted = drag.entered();
  if (accepted) send(drag, "drop", true, true);
  gtk_drag_finish(drag.context.get(), accepted ? TRUE : FALSE, FALSE, time);
  drag.reset();
}

void request_paths(GtkWidget* widget, GdkDragContext* context, guint time) {
  gtk_drag_get_data(widget, context, uri_list_atom(), time);
}

gboolean on_motion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                   gpointer data) {
  auto& drag = *static_cast<ExternalDrag*>(data);
  // A source widget exists only for drags begun inside this program. Returning FALSE lets the next
  // handler have the drag.
  if (gtk_drag_get_source_widget(context) != nullptr || !offers_uri_list(context)) return FALSE;
  if (!drag.follows(context)) {
    drag.reset();
    drag.context = GObjectPtr<GdkDragContext>::ref(context);
    take(context);
    drag.x = x;
    drag.y = y;
    request_paths(widget, context, time);
    // The paths are not known yet, so a copy is offered for now; later motions refuse the drag if
    // no local file turns up.
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;
  }
  // Motion after a leave means the pointer is still over the view, so the waiting "leave" must not
  // reach the page.
  drag.cancel_leave();
  drag.x = x;
  drag.y = y;
  if (!drag.have_paths) {
    gdk_drag_status(context, GDK_ACTION_COPY, time);
  } else if (drag.entered()) {
    send(drag, "over", false, true);
    gdk_drag_status(context, GDK_ACTION_COPY, time);
  } else {
    gdk_drag_status(context, static_cast<GdkDragAction>(0), time);  // no local file in it
  }
  return TRUE;
}

void on_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
                      GtkSelectionData* selection, guint, guint time, gpointer data) {
  auto& drag = *static_cast<ExternalDrag*>(data);
  if (!taken(context)) return;
  // Stopped for every context marked as taken, even one no longer followed, so that late data
  // doesn't reach WebKit's handler.
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  if (!drag.follows(context)) return;
  // Both the first motion and the drop can request the data, so it may arrive twice; only the
  // first answer is read.
  if (!drag.have_paths) {
    drag.have_paths = true;
    drag.paths = local_paths(selection);
    // If the data comes only after the drop, "enter" is skipped and the page gets "drop" alone.
    if (drag.entered() && !drag.dropping) send(drag, "enter", true, true);
  }
  if (drag.dropping) finish_drop(drag, time);
}

gboolean report_leave(gpointer data) {
  auto& drag = *static_cast<ExternalDrag*>(data);
  // Cleared first because this source is the one running: it ends through its return value, and
  // reset() must not remove it as well.
  drag.pending_leave = 0;
  if (drag.entered() && !drag.dropping) send(drag, "leave", false, false);
  if (!drag.dropping) drag.reset();
  return G_SOURCE_REMOVE;
}

void on_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer data) {
  auto& drag = *static_cast<ExternalDrag*>(data);
  if (!taken(context)) return;
  g_signal_stop_emission_by_name(widget, "drag-leave");
  if (!drag.follows(context)) return;
  // Drops an earlier waiting report, so that at most one idle source holds the pointer to this
  // drag.
  drag.cancel_leave();
  drag.pending_leave = g_idle_add(report_leave, &drag);
}

gboolean on_drop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                 gpointer data) {
  auto& drag = *static_cast<ExternalDrag*>(data);
  if (!drag.follows(context)) return FALSE;
  drag.cancel_leave();
  // Set before the data is requested, so that on_data_received knows it has to finish the drop.
  drag.dropping = true;
  drag.x = x;
  drag.y = y;
  if (drag.have_paths) {
    finish_drop(drag, time);
  } else {
    request_paths(widget, context, time);
  }
  return TRUE;
}

void forget(gpointer data) {
  auto* drag = static_cast<ExternalDrag*>(data);
  // The reset removes a waiting idle source, which would otherwise run with a pointer to the
  // deleted drag.
  drag->reset();
  delete drag;
}

}  // namespace

void deliver_external_drops(WebKitWebView* view) {
  auto* drag = new ExternalDrag{};
  drag->view = view;
  // Freed with the view; these handlers run before WebKit's own, which run last.
  g_object_set_data_full(G_OBJECT(view), "vorlin-external-drag-state", drag, forget);
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), drag);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data_received), drag);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), drag);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), drag);
}

}  // namespace vorlin::desktop
