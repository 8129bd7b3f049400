#pragma once

#include <filesystem>

#include "shell/startup.h"

namespace vorlin::shell {

// WebKit paints on the CPU when this is set (to anything but "0"); it reads it once per process,
// and its web processes inherit it.
inline constexpr const char* kCpuPaintingVariable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// How many threads Mesa's software rasteriser draws with (by default one per core).
inline constexpr const char* kSoftwareGlThreadsVariable = "LP_NUM_THREADS";
inline constexpr const char* kSoftwareGlThreads = "2";

// What the choice of painting rests on, read before WebKit starts.
struct PaintingInputs {
  bool set_by_user = false;  // the variable is set already: it stays as the user has it
  bool render_node = false;  // a GPU render node exists
  bool software_gl = false;  // Mesa is told to render in software
  bool gl_threads_set_by_user = false;
};

// GL runs on Mesa's software rasteriser: no render node, or software forced.
bool software_gl_only(const PaintingInputs& inputs);

// Without a GPU, WebKit's GL painting runs on Mesa's software rasteriser: compiling its shaders
// holds up the first frames, and its painting threads have crashed the web process. Painting on
// the CPU is quicker there; compositing and WebGL still use GL.
bool paint_on_cpu(const PaintingInputs& inputs);

// With GL in software, a blurred overlay over the window is drawn again on every core at each
// caret blink, and the backend's searches wait for cores meanwhile: the rasteriser gets a few.
bool limit_software_gl_threads(const PaintingInputs& inputs);

// True when the folder holds a render node (renderD*).
bool has_render_node(const std::filesystem::path& dri_folder);

PaintingInputs read_painting_inputs(const EnvLookup& env = process_env,
                                    const std::filesystem::path& dri_folder = "/dev/dri");

}  // namespace vorlin::shell
