/*
 * Answers the two quick search commands: one ranks the project's documents for a typed text, the
 * other finds where that text matched in one document. Each handler takes the state, the cache and
 * its arguments from the call; the command's body then resolves the project and works on the index
 * inside with_index, which holds the cache's lock meanwhile.
 */
#include "quick_search/quick_search_commands.h"

#include "projects/registry.h"
#include "util/parallel.h"

namespace vorlin::quick_search {

shell::CommandResult<OrderedJson> quick_search(const projects::AppState& state, ContentCache& cache,
                                               const std::optional<std::string>& project_id,
                                               const std::string& text, SearchOptions options) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  // Asked before with_index: a search still running holds the index lock, and this call, which
  // takes another lock, tells it to stop instead of waiting for it to finish. An unresolved
  // project returns earlier and so stops no search.
  const auto stop = cache.begin_search();
  OrderedJson answer = OrderedJson::object();
  // Stands unless the search below runs to its end; a stopped one gives no hits at all, while one
  // that merely finds nothing gives an empty list.
  answer["superseded"] = true;
  cache.with_index(*project, [&](SearchIndex& index) {
    const auto hits = index.search(build_search_query(text, options), util::worker_threads(), stop);
    if (!hits) return;
    OrderedJson results = OrderedJson::array();
    // Hits point at documents inside the index, so they become JSON while the lock is still held.
    for (const auto& hit : *hits) results.push_back(to_json(hit));
    answer = OrderedJson::object();
    answer["count"] = index.size();
    answer["results"] = std::move(results);
  });
  return answer;
}

shell::CommandResult<OrderedJson> locate_quick_search_match(
    const projects::AppState& state, ContentCache& cache,
    const std::optional<std::string>& project_id, const std::string& path, const std::string& text,
    SearchOptions options) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  // Stays null when the index lacks the path or nothing in its text matches.
  OrderedJson answer(nullptr);
  cache.with_index(*project, [&](SearchIndex& index) {
    if (const auto location = index.locate(path, text, options)) {
      answer = OrderedJson::object();
      answer["query"] = location->query;
      // Counts the matches before this one, ignoring case, so 0 is the first.
      answer["occurrence"] = location->occurrence;
    }
  });
  return answer;
}

namespace {

struct SearchArgs {
  std::optional<std::string> project_id;
  std::string text;
  SearchOptions options;
};

// The arguments both commands take: the project, the typed text and the two toggles.
std::expected<SearchArgs, shell::Rejection> take_search_args(const shell::CommandCall& call) {
  VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
  VORLIN_TAKE(text, call.args().text("text"));
  VORLIN_TAKE(exact, call.args().optional_boolean("exact"));
  VORLIN_TAKE(case_sensitive, call.args().optional_boolean("caseSensitive"));
  // A toggle left out counts as off.
  return SearchArgs{std::move(project_id),
                    std::move(text),
                    {exact.value_or(false), case_sensitive.value_or(false)}};
}

}  // namespace

void add_quick_search_commands(shell::CommandRoutes& routes) {
  using shell::CommandCall;
  using shell::Reply;
  routes.add("quick_search", shell::CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
    VORLIN_TAKE(cache, call.managed<ContentCache>("cache"));
    VORLIN_TAKE(search, take_search_args(call));
    return shell::reply_from(
        quick_search(*state, *cache, search.project_id, search.text, search.options));
  });
  routes.add("locate_quick_search_match", shell::CommandMode::async,
             [](const CommandCall& call) -> Reply {
               VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
               VORLIN_TAKE(cache, call.managed<ContentCache>("cache"));
               VORLIN_TAKE(path, call.args().text("path"));
               VORLIN_TAKE(search, take_search_args(call));
               return shell::reply_from(locate_quick_search_match(
                   *state, *cache, search.project_id, path, search.text, search.options));
             });
}

}  // namespace vorlin::quick_search
