/*
 * Registers the document commands and holds their bodies. A route reads its arguments, calls the
 * body, and turns the result into JSON or an invoke error; the bodies that work on a project
 * resolve it first and pass its folder on. Only the list_markdown_files route departs from this:
 * it resolves the project itself, because it may answer with a listing prepared at startup.
 * Nothing is kept here between calls, as the state comes in with each one.
 */
#include "documents/document_commands.h"

#include "documents/compact_listing.h"
#include "documents/file_manager.h"
#include "documents/markdown_document.h"
#include "documents/markdown_listing.h"
#include "documents/recreate_document.h"
#include "documents/start_listing.h"
#include "projects/registry.h"

namespace vorlin::documents {
namespace {

// For results that carry a value: to_json is chosen by T, so a new result type needs its own
// overload. The result is taken by value so that either the error or the value can be moved out of
// it.
template <class T>
shell::Reply reply_json(shell::CommandResult<T> result) {
  if (!result)
    return std::unexpected(shell::command_error_to_invoke_error(std::move(result.error())));
  return to_json(std::move(*result));
}

}  // namespace

// The route of the same name does not call this but repeats its two steps, so change both together
// or they will list different documents.
shell::CommandResult<std::vector<MarkdownFileEntry>> list_markdown_files(
    const projects::AppState& state, const std::optional<std::string>& project_id,
    bool include_content) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  return collect_markdown_files(project->folder_path, include_content,
                                project->excluded_markdown_folders);
}

shell::CommandResult<FileRecord> read_markdown_file(const projects::AppState& state,
                                                    const std::optional<std::string>& project_id,
                                                    const std::string& path) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  return read_markdown_file_at(project->folder_path, path);
}

// `content` goes on as it arrived, absent or of whatever JSON type; this layer rejects nothing, so
// save_markdown_file_at is the one to meet a wrong value.
shell::CommandResult<FileRecord> save_markdown_file(const projects::AppState& state,
                                                    const std::optional<std::string>& project_id,
                                                    const std::string& path,
                                                    const std::optional<Json>& content) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  return save_markdown_file_at(project->folder_path, path, content);
}

// Unlike save_markdown_file, this also hands on the project's excluded folders; keep that argument
// when changing the two alike.
shell::CommandResult<FileRecord> recreate_markdown_file(
    const projects::AppState& state, const std::optional<std::string>& project_id,
    const std::string& path, const std::optional<Json>& content) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  return recreate_markdown_file_at(project->folder_path, path, content,
                                   project->excluded_markdown_folders);
}

shell::CommandResult<void> reveal_markdown_file(shell::AppHandle& app,
                                                const projects::AppState& state,
                                                const std::optional<std::string>& project_id,
                                                const std::string& path) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  return reveal_file_at(app, project->folder_path, path);
}

// `confirmed_run` is passed through as given; asking the user is left to the caller.
shell::CommandResult<void> open_markdown_file_externally(
    shell::AppHandle& app, const projects::AppState& state,
    const std::optional<std::string>& project_id, const std::string& path, bool confirmed_run) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  return open_file_externally_at(app, project->folder_path, path, confirmed_run);
}

// No project is resolved, since a dropped path may lie anywhere on the system.
shell::CommandResult<DroppedPathInfo> inspect_dropped_path(const std::string& path) {
  return inspect_dropped_path_at(path);
}

// Command and argument names are strings matched at run time, so a rename here must reach the page
// too; the compiler will not notice a mismatch. The handlers capture nothing and get the state
// through the call.
void add_document_commands(shell::CommandRoutes& routes) {
  using shell::CommandCall;
  using shell::CommandMode;
  using shell::Reply;

  // The answer is JSON already written out as text, hence add_text where the other routes use add.
  routes.add_text(
      "list_markdown_files", CommandMode::async, [](const CommandCall& call) -> shell::TextReply {
        VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
        VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
        VORLIN_TAKE(include_content, call.args().optional_boolean("includeContent"));
        VORLIN_TAKE(compact, call.args().optional_boolean("compact"));
        // Resolved here because both the prepared listing and the fresh one need the project. A
        // project that cannot be resolved fails before either is looked at.
        auto project = projects::resolve_project(state->registry_path, project_id);
        if (!project) {
          return std::unexpected(shell::command_error_to_invoke_error(std::move(project.error())));
        }
        // The compact form has no field for content, so a request for content wins: compact and
        // includeContent both true give the full form.
        const bool as_compact = compact.value_or(false) && !include_content.value_or(false);
        // The page's first request is answered from the listing written while the program started.
        if (auto start = call.managed<StartListing>("startListing"); start && as_compact) {
          // take may give nothing; the request then falls through to a fresh listing, as it does
          // when no StartListing is managed or the full form was asked for.
          if (auto text = (*start)->take(*project)) return std::move(*text);
        }
        const auto listed =
            collect_markdown_files(project->folder_path, include_content.value_or(false),
                                   project->excluded_markdown_folders);
        // Even when compact was asked for, to_compact_json_text may fall back to the full form, so
        // the reader has to tell the two apart.
        return as_compact ? to_compact_json_text(listed) : to_json_text(listed);
      });

  routes.add("read_markdown_file", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
    VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
    VORLIN_TAKE(path, call.args().text("path"));
    return reply_json(read_markdown_file(*state, project_id, path));
  });

  routes.add("save_markdown_file", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
    VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
    VORLIN_TAKE(path, call.args().text("path"));
    VORLIN_TAKE(content, call.args().any("content"));
    return reply_json(save_markdown_file(*state, project_id, path, content));
  });

  routes.add("recreate_markdown_file", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
    VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
    VORLIN_TAKE(path, call.args().text("path"));
    VORLIN_TAKE(content, call.args().any("content"));
    return reply_json(recreate_markdown_file(*state, project_id, path, content));
  });

  routes.add("reveal_markdown_file", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
    VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
    VORLIN_TAKE(path, call.args().text("path"));
    // reply_json needs a value to convert and a void result has none, so reply_from builds this
    // answer.
    return shell::reply_from(reveal_markdown_file(call.app(), *state, project_id, path));
  });

  routes.add("open_markdown_file_externally", CommandMode::async,
             [](const CommandCall& call) -> Reply {
               VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
               VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
               VORLIN_TAKE(path, call.args().text("path"));
               // Given once the user agreed to run a file that runs rather than opens.
               VORLIN_TAKE(confirm_run, call.args().optional_boolean("confirmRun"));
               // A missing confirmRun counts as false, so a run is taken as agreed only when the
               // page sends true.
               return shell::reply_from(open_markdown_file_externally(
                   call.app(), *state, project_id, path, confirm_run.value_or(false)));
             });

  // The one route here that needs neither the app state nor a project id.
  routes.add("inspect_dropped_path", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(path, call.args().text("path"));
    return reply_json(inspect_dropped_path(path));
  });
}

}  // namespace vorlin::documents
