/*
 * Collects the commands of the program's areas into one routing table. Each area's add function
 * enters its own commands into the table it gets by reference, and the filled table is returned by
 * value.
 */
#include "app/command_table.h"

#include "code_files/code_file_commands.h"
#include "doc_graph/doc_graph_commands.h"
#include "documents/document_commands.h"
#include "export/export_commands.h"
#include "project_assets/asset_commands.h"
#include "projects/project_commands.h"
#include "quick_search/quick_search_commands.h"
#include "start_screen/start_screen_commands.h"
#include "updater/unsaved_changes_commands.h"
#include "watcher/watch_commands.h"

namespace vorlin::app {

shell::CommandRoutes all_command_routes() {
  shell::CommandRoutes routes;
  // An area's commands are reachable through this table only if its add function is called here.
  updater::add_unsaved_changes_commands(routes);
  projects::add_project_commands(routes);
  documents::add_document_commands(routes);
  watcher::add_watch_commands(routes);
  project_assets::add_asset_commands(routes);
  doc_graph::add_doc_graph_commands(routes);
  code_files::add_code_file_commands(routes);
  exports::add_export_commands(routes);
  quick_search::add_quick_search_commands(routes);
  start_screen::add_start_screen_commands(routes);
  return routes;
}

}  // namespace vorlin::app
