/*
 * Connects two page commands to the functions that do the work. Each handler takes its arguments
 * from the call, runs the export and turns the outcome into a reply; a failure text from either
 * one becomes a 500 rejection through the same helper.
 */
#include "export/export_commands.h"

#include "export/preview_state.h"
#include "export/print_export.h"
#include "export/save_export.h"

namespace vorlin::exports {
namespace {

shell::Rejection failure(std::string message) {
  return shell::command_error_to_invoke_error(shell::command_error(500, std::move(message)));
}

}  // namespace

void add_export_commands(shell::CommandRoutes& routes) {
  using shell::CommandCall;
  using shell::CommandMode;
  using shell::Reply;

  routes.add("save_export_html", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(file_name, call.args().text("fileName"));
    VORLIN_TAKE(html, call.args().text("html"));
    auto saved = save_export(call.app(), std::move(file_name), html);
    if (!saved) return std::unexpected(failure(std::move(saved.error())));
    // A cancelled dialog also arrives here, as a success whose "path" is null.
    return to_json(*saved);
  });

  routes.add("print_export_html", CommandMode::async, [](const CommandCall& call) -> Reply {
    VORLIN_TAKE(previews, call.managed<PreviewState>("previews"));
    VORLIN_TAKE(title, call.args().text("title"));
    VORLIN_TAKE(html, call.args().text("html"));
    auto printed = print_export(call.app(), previews, title, std::move(html));
    if (!printed) return std::unexpected(failure(std::move(printed.error())));
    // Success carries no data, so the page receives JSON null.
    return OrderedJson(nullptr);
  });
}

}  // namespace vorlin::exports
