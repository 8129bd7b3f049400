/*
 * Lets the page save its drawn first screen and get it back at the next start. Keeping takes a
 * fingerprint of the registry, project and document and stores it with the HTML; fetching computes
 * the fingerprint again from the present files and hands the HTML out only if both agree. Both
 * paths look the project up through enabled_project(), so their fingerprints rest on the same
 * inputs.
 */
#include "start_screen/start_screen_commands.h"

#include "projects/app_state.h"
#include "projects/registry.h"
#include "start_screen/screen_fingerprint.h"

namespace vorlin::start_screen {
namespace {

constexpr std::size_t kMaxKeyBytes = 4096;

// The enabled project with that id, and the registry it was read from, read once for both.
struct ReadProject {
  std::string registry_text;
  projects::Project project;
};

std::optional<ReadProject> enabled_project(const std::filesystem::path& registry_path,
                                           std::string_view project_id) {
  if (project_id.empty()) return std::nullopt;
  auto registry = projects::load_registry(registry_path);
  if (!registry) return std::nullopt;
  auto project = projects::resolve_project_in(registry->projects, std::string(project_id));
  // Only an exact id match counts, whichever project the lookup settles on.
  if (!project || project->id != project_id) return std::nullopt;
  // The text is produced from the loaded registry, not taken from the file's bytes, so it belongs
  // to the same read as the project.
  return ReadProject{projects::registry_file_text(*registry), std::move(*project)};
}

}  // namespace

bool keep_start_screen(const std::filesystem::path& registry_path, const ScreenStore& store,
                       KeptScreen screen, std::string_view drawn_text) {
  // Checked before any file is read; a size equal to its limit still passes.
  if (screen.html.size() > kMaxScreenBytes || screen.key.size() > kMaxKeyBytes) return false;
  const auto read = enabled_project(registry_path, screen.project_id);
  if (!read) return false;
  auto fingerprint =
      screen_fingerprint(read->registry_text, read->project, screen.document_path, drawn_text);
  if (!fingerprint) return false;
  // Replaces whatever fingerprint the caller put in the screen.
  screen.fingerprint = std::move(*fingerprint);
  return store.write(screen);
}

std::optional<std::string> kept_start_screen(const std::filesystem::path& registry_path,
                                             const ScreenStore& store, std::string_view project_id,
                                             std::string_view key) {
  auto screen = store.read();
  // These comparisons need only the stored file, so a changed key or project is refused before the
  // registry and folder are read.
  if (!screen || screen->key != key || screen->project_id != project_id) return std::nullopt;
  const auto read = enabled_project(registry_path, project_id);
  if (!read) return std::nullopt;
  // The call returns an optional, and an empty one is unequal to any string: a document that has
  // since gone or become unreadable refuses the screen just as a changed one does. No drawn text
  // is passed, since the document's content is already part of the hash.
  if (screen_fingerprint(read->registry_text, read->project, screen->document_path) !=
      screen->fingerprint) {
    return std::nullopt;
  }
  return std::move(screen->html);
}

void add_start_screen_commands(shell::CommandRoutes& routes) {
  using shell::CommandCall;
  using shell::CommandMode;
  using shell::Reply;

  routes.add("keep_start_screen", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
    VORLIN_TAKE(store, call.managed<ScreenStore>("startScreen"));
    VORLIN_TAKE(project_id, call.args().text("projectId"));
    VORLIN_TAKE(path, call.args().text("path"));
    VORLIN_TAKE(content, call.args().text("content"));
    VORLIN_TAKE(key, call.args().text("key"));
    VORLIN_TAKE(html, call.args().text("html"));
    // The fingerprint stays empty here; keep_start_screen() fills it in.
    KeptScreen screen{std::move(key), std::move(project_id), std::move(path), {}, std::move(html)};
    const bool kept = keep_start_screen(state->registry_path, *store, std::move(screen), content);
    // A refused screen is an ordinary reply with kept set to false, not an error.
    return OrderedJson{{"kept", kept}};
  });

  routes.add("start_screen", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
    VORLIN_TAKE(store, call.managed<ScreenStore>("startScreen"));
    VORLIN_TAKE(project_id, call.args().text("projectId"));
    VORLIN_TAKE(key, call.args().text("key"));
    auto html = kept_start_screen(state->registry_path, *store, project_id, key);
    if (!html) return OrderedJson(nullptr);
    return OrderedJson{{"html", std::move(*html)}};
  });
}

}  // namespace vorlin::start_screen
