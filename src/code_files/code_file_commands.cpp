#include "code_files/code_file_commands.h"

namespace vorlin::code_files {

void add_code_file_commands(shell::CommandRoutes& /*routes*/) {}

}  // namespace vorlin::code_files
