#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace vorlin::desktop {

// The desktop's default handler for an address (a web page, a mail address, a file URI).
std::expected<void, std::string> open_uri_with_default_handler(const std::string& uri);

// Opens a file or folder with its default application.
std::expected<void, std::string> open_path_with_default_handler(const std::filesystem::path& path);

// Shows the item selected in the file manager (org.freedesktop.FileManager1 over D-Bus); without
// one, opens the folder that holds it.
std::expected<void, std::string> reveal_path_in_file_manager(const std::filesystem::path& path);

}  // namespace vorlin::desktop
