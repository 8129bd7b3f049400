#pragma once

#include <optional>
#include <string>
#include <vector>

#include "projects/app_state.h"
#include "quick_search/content_cache.h"
#include "shell/command_error.h"
#include "shell/command_routes.h"

namespace vorlin::quick_search {

// quick_search's body: {"count": documents searched, "results": the shown hits}, or
// {"superseded": true} when a newer search began before this one was done.
shell::CommandResult<OrderedJson> quick_search(const projects::AppState& state, ContentCache& cache,
                                               const std::optional<std::string>& project_id,
                                               const std::string& text, SearchOptions options);

// locate_quick_search_match's body: where the query matched in one document, or null.
shell::CommandResult<OrderedJson> locate_quick_search_match(
    const projects::AppState& state, ContentCache& cache,
    const std::optional<std::string>& project_id, const std::string& path, const std::string& text,
    SearchOptions options);

// quick_search, locate_quick_search_match.
void add_quick_search_commands(shell::CommandRoutes& routes);

}  // namespace vorlin::quick_search
