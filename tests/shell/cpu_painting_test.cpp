/*
 * Checks the choice between painting on the CPU and on the GPU, in two stages. First the
 * environment variables and the device directory are read into a few yes-or-no inputs, and then
 * the decisions are worked out from those inputs alone. The tests use a fake environment and a
 * temporary directory, so the machine's own graphics setup plays no part.
 */
#include "shell/cpu_painting.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/fake_env.h"
#include "support/temp_dir.h"

namespace vorlin::shell {
namespace {

using testing_support::fake_env;
using testing_support::TempDir;

TEST(CpuPainting, PaintsOnTheCpuWithoutAGpuUnlessTheUserChose) {
  struct Case {
    const char* label;
    PaintingInputs inputs;
    bool cpu;
    bool software_gl;
    bool fewer_gl_threads;
  };
  // Software GL is assumed without a render node or when it is forced. That leads to CPU painting
  // unless the user made a choice, and to fewer GL threads unless the user set their number. The
  // two user settings don't affect each other: with painting set and no render node, the threads
  // are still limited.
  const Case cases[] = {
      {"no render node", {.render_node = false}, true, true, true},
      {"a render node", {.render_node = true}, false, false, false},
      {"a render node, software GL forced",
       {.render_node = true, .software_gl = true},
       true,
       true,
       true},
      {"set by the user, no render node", {.set_by_user = true}, false, true, true},
      {"set by the user, a render node",
       {.set_by_user = true, .render_node = true},
       false,
       false,
       false},
      {"GL threads set by the user", {.gl_threads_set_by_user = true}, true, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(paint_on_cpu(c.inputs), c.cpu) << c.label;
    EXPECT_EQ(software_gl_only(c.inputs), c.software_gl) << c.label;
    EXPECT_EQ(limit_software_gl_threads(c.inputs), c.fewer_gl_threads) << c.label;
  }
}

TEST(CpuPainting, FindsRenderNodesOnly) {
  TempDir dri;
  // A directory that doesn't exist counts as having no render node and is not an error.
  EXPECT_FALSE(has_render_node(dri / "missing"));
  dri.make_dir("by-path");
  // A card entry alone is not enough, and neither is the by-path directory. It takes a renderD
  // entry to change the answer.
  dri.write_file("card0", "");
  EXPECT_FALSE(has_render_node(dri.path()));
  dri.write_file("renderD128", "");
  EXPECT_TRUE(has_render_node(dri.path()));
}

TEST(CpuPainting, ReadsTheEnvironmentAsMesaAndWebKitDo) {
  TempDir dri;
  dri.write_file("renderD128", "");
  struct Case {
    const char* label;
    std::map<std::string, std::string> env;
    bool set_by_user;
    bool software_gl;
    bool gl_threads_set_by_user = false;
  };
  // For the WebKit variable it counts that it is set, so even "0" is the user's choice. For
  // LIBGL_ALWAYS_SOFTWARE the value counts, and "0" doesn't force anything. The driver name is
  // compared without regard to case.
  const Case cases[] = {
      {"nothing set", {}, false, false},
      {"user turned CPU painting off", {{"WEBKIT_SKIA_ENABLE_CPU_RENDERING", "0"}}, true, false},
      {"software forced", {{"LIBGL_ALWAYS_SOFTWARE", "true"}}, false, true},
      {"software not forced", {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, false, false},
      {"llvmpipe driver", {{"GALLIUM_DRIVER", "LLVMpipe"}}, false, true},
      {"hardware driver", {{"GALLIUM_DRIVER", "radeonsi"}}, false, false},
      {"rasteriser threads chosen", {{"LP_NUM_THREADS", "8"}}, false, false, true},
  };
  for (const auto& c : cases) {
    const PaintingInputs inputs = read_painting_inputs(fake_env(c.env), dri.path());
    // The directory holds a render node throughout, so differences between the cases come from the
    // variables alone.
    EXPECT_TRUE(inputs.render_node) << c.label;
    EXPECT_EQ(inputs.set_by_user, c.set_by_user) << c.label;
    EXPECT_EQ(inputs.software_gl, c.software_gl) << c.label;
    EXPECT_EQ(inputs.gl_threads_set_by_user, c.gl_threads_set_by_user) << c.label;
  }
}

}  // namespace
}  // namespace vorlin::shell
