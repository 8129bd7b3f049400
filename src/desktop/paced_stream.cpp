#include "desktop/paced_stream.h"

#include <gdk/gdk.h>

namespace vorlin::desktop {
namespace {

// Below the redraw and the resize, above the idle work of the page's load.
constexpr int kReadPriority = GDK_PRIORITY_REDRAW + 1;
// Each block crosses to the page as one message: after this much, the sender rests so the page's
// process gets the cores to take the blocks in and to draw its frames.
constexpr gsize kBurst = gsize{128} * 1024;
constexpr guint kPauseMs = 2;

struct PacedStream {
  GMemoryInputStream parent;
  gsize since_pause;
};

struct PacedStreamClass {
  GMemoryInputStreamClass parent_class;
};

G_DEFINE_TYPE(PacedStream, paced_stream, G_TYPE_MEMORY_INPUT_STREAM)

void paced_read_async(GInputStream* stream, void* buffer, gsize count, int /*io_priority*/,
                      GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
  GTask* task = g_task_new(stream, cancellable, callback, data);
  g_task_set_source_tag(task, reinterpret_cast<gpointer>(paced_read_async));
  g_task_set_priority(task, kReadPriority);
  GError* error = nullptr;
  // A memory read never blocks: only its answer waits for the frames.
  const gssize read = G_INPUT_STREAM_CLASS(paced_stream_parent_class)
                          ->read_fn(stream, buffer, count, cancellable, &error);
  if (read < 0) {
    g_task_return_error(task, error);
    g_object_unref(task);
    return;
  }
  auto* paced = reinterpret_cast<PacedStream*>(stream);
  paced->since_pause += static_cast<gsize>(read);
  if (paced->since_pause < kBurst || read == 0) {
    g_task_return_int(task, read);
    g_object_unref(task);
    return;
  }
  paced->since_pause = 0;
  g_task_set_task_data(task, GSIZE_TO_POINTER(read), nullptr);
  g_timeout_add(
      kPauseMs,
      [](gpointer pending) {
        auto* later = static_cast<GTask*>(pending);
        g_task_return_int(later,
                          static_cast<gssize>(GPOINTER_TO_SIZE(g_task_get_task_data(later))));
        g_object_unref(later);
        return G_SOURCE_REMOVE;
      },
      task);
}

gssize paced_read_finish(GInputStream* /*stream*/, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

void paced_stream_class_init(PacedStreamClass* klass) {
  GInputStreamClass* stream_class = G_INPUT_STREAM_CLASS(klass);
  stream_class->read_async = paced_read_async;
  stream_class->read_finish = paced_read_finish;
}

void paced_stream_init(PacedStream* stream) {
  stream->since_pause = 0;
}

}  // namespace

GInputStream* paced_stream_new(GBytes* bytes) {
  auto* stream = static_cast<GInputStream*>(g_object_new(paced_stream_get_type(), nullptr));
  g_memory_input_stream_add_bytes(G_MEMORY_INPUT_STREAM(stream), bytes);
  return stream;
}

}  // namespace vorlin::desktop
