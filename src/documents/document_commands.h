/*
 * Declares the bodies of the document commands and the one call that registers them as routes. The
 * bodies are plain functions over the state and typed arguments, so they can be called without a
 * CommandCall; the routes add the reading of arguments and the conversion of errors. A body that
 * works on a project takes an optional id and leaves its meaning, an absent id included, to
 * projects::resolve_project.
 */
#pragma once

#include <optional>
#include <string>

#include "documents/dropped_path.h"
#include "documents/file_record.h"
#include "documents/markdown_listing.h"
#include "projects/app_state.h"
#include "shell/app_handle.h"
#include "shell/command_error.h"
#include "shell/command_routes.h"
#include "util/json.h"

namespace vorlin::documents {

// The command bodies: each resolves the project first and answers its error unchanged.
shell::CommandResult<std::vector<MarkdownFileEntry>> list_markdown_files(
    const projects::AppState& state, const std::optional<std::string>& project_id,
    bool include_content);
shell::CommandResult<FileRecord> read_markdown_file(const projects::AppState& state,
                                                    const std::optional<std::string>& project_id,
                                                    const std::string& path);
// `content` may be absent or of any JSON type; the body passes it on without a check of its own.
shell::CommandResult<FileRecord> save_markdown_file(const projects::AppState& state,
                                                    const std::optional<std::string>& project_id,
                                                    const std::string& path,
                                                    const std::optional<Json>& content);
// Puts back a document deleted on disk, once the user confirmed the save (never overwrites).
shell::CommandResult<FileRecord> recreate_markdown_file(
    const projects::AppState& state, const std::optional<std::string>& project_id,
    const std::string& path, const std::optional<Json>& content);
shell::CommandResult<void> reveal_markdown_file(shell::AppHandle& app,
                                                const projects::AppState& state,
                                                const std::optional<std::string>& project_id,
                                                const std::string& path);
// `confirmed_run` is false by default, so a caller has to state the user's consent explicitly.
shell::CommandResult<void> open_markdown_file_externally(
    shell::AppHandle& app, const projects::AppState& state,
    const std::optional<std::string>& project_id, const std::string& path,
    bool confirmed_run = false);
// Takes no project, so its errors are only those of inspect_dropped_path_at.
shell::CommandResult<DroppedPathInfo> inspect_dropped_path(const std::string& path);

// list_markdown_files, read_markdown_file, save_markdown_file, recreate_markdown_file,
// inspect_dropped_path, reveal_markdown_file, open_markdown_file_externally.
void add_document_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::documents
