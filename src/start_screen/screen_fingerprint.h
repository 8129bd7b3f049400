#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "projects/project.h"

namespace vorlin::start_screen {

// What the start's first screen is drawn from, as one fingerprint: the registry's text (the
// projects and their names, as a save writes them), the project (read from it), the entries of the
// project's top folder (which settle the default document there) and the document itself (its text,
// size and time). nullopt when one cannot be read, or for a document below the top folder, whose
// choice rests on the whole tree. With `drawn_text`, also nullopt unless the document still holds
// that text.
std::optional<std::string> screen_fingerprint(
    std::string_view registry_text, const projects::Project& project,
    std::string_view document_path, std::optional<std::string_view> drawn_text = std::nullopt);

}  // namespace vorlin::start_screen
