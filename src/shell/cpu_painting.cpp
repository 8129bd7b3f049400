/*
 * Decides from the environment and the GPU device folder whether WebKit should paint on the CPU
 * and whether Mesa's software threads should be limited. `read_painting_inputs` gathers the facts
 * once, and the small predicates work on that struct alone, without touching the system.
 */
#include "shell/cpu_painting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlin::shell {
namespace {

std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Mesa's own reading of a boolean variable.
bool mesa_true(const std::optional<std::string>& value) {
  if (!value) return false;
  const std::string text = lower(*value);
  return text == "1" || text == "true" || text == "y" || text == "yes";
}

bool software_driver(const std::optional<std::string>& value) {
  if (!value) return false;
  constexpr std::array<std::string_view, 3> kSoftware{"llvmpipe", "softpipe", "swrast"};
  // The whole value must match one name, ignoring case: `LLVMpipe` counts, `llvmpipe2` does not.
  return std::ranges::find(kSoftware, lower(*value)) != kSoftware.end();
}

}  // namespace

bool software_gl_only(const PaintingInputs& inputs) {
  return !inputs.render_node || inputs.software_gl;
}

bool paint_on_cpu(const PaintingInputs& inputs) {
  // Any value the user has set, even "0", turns this choice off; the thread limit below heeds its
  // own variable in the same way.
  return !inputs.set_by_user && software_gl_only(inputs);
}

bool limit_software_gl_threads(const PaintingInputs& inputs) {
  return !inputs.gl_threads_set_by_user && software_gl_only(inputs);
}

bool has_render_node(const std::filesystem::path& dri_folder) {
  std::error_code error;
  // The error-code overloads keep a missing or unreadable folder from throwing: the loop ends and
  // the answer is false, as on a machine without a GPU.
  for (std::filesystem::directory_iterator it(dri_folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

PaintingInputs read_painting_inputs(const EnvLookup& env, const std::filesystem::path& dri_folder) {
  return PaintingInputs{
      .set_by_user = env(kCpuPaintingVariable).has_value(),
      .render_node = has_render_node(dri_folder),
      .software_gl =
          mesa_true(env("LIBGL_ALWAYS_SOFTWARE")) || software_driver(env("GALLIUM_DRIVER")),
      .gl_threads_set_by_user = env(kSoftwareGlThreadsVariable).has_value(),
  };
}

}  // namespace vorlin::shell
