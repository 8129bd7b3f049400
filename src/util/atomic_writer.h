#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlin::util {

// The only way the program writes a file: a temporary file beside the target, flushed to the
// device, given the target's permissions and renamed over it, so readers see the whole old or the
// whole new file. Returns the error of the step that failed; the target is then unchanged and no
// temporary file is left behind. A symbolic link as target stays a link: the file it points to is
// replaced. A new file gets the mode 0666 minus the umask. Only a failed flush of the folder after
// the rename is reported with the new contents already in place.
std::expected<void, std::error_code> write_file_atomically(const std::filesystem::path& target,
                                                           std::string_view contents);

// The same for the file `name` inside an open folder, which the temporary file is created and
// renamed in, so nothing on a path is looked up again. A link of that name is replaced by the
// file (a caller that follows links resolves them first). No folder is created. Before writing,
// temporary files that killed saves left in the folder are removed.
std::expected<void, std::error_code> write_file_atomically_at(int directory_fd,
                                                              const std::string& name,
                                                              std::string_view contents);

// The same for a file that must not exist yet, named inside an open folder: the temporary file is
// moved into place only while nothing has that name (std::errc::file_exists otherwise), and
// nothing on the way is followed, so neither an existing file nor a link is ever written through.
std::expected<void, std::error_code> create_file_atomically_at(int directory_fd,
                                                               const std::string& name,
                                                               std::string_view contents);

}  // namespace vorlin::util
