/*
 * Reads the registry's JSON file into a ProjectRegistry and writes it back. Loading checks size,
 * UTF-8 and JSON syntax in turn, then splits the root into the project records, each filled by
 * read_project through a RecordReader, and the remaining members, which are kept so that a save
 * writes them back. Saving normalises the records, builds the whole text, refuses it if it is too
 * long, replaces the file and raises a process-wide count that caches compare. Neither direction
 * takes a lock, so a caller that loads, edits and saves has to hold the registry's file lock
 * throughout.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include "projects/registry.h"
#include "util/atomic_writer.h"
#include "util/byte_size.h"
#include "util/json.h"
#include "util/json_limits.h"
#include "util/read_to_end.h"
#include "util/unicode_space.h"
#include "util/unique_fd.h"
#include "util/utf8.h"

namespace vorlin::projects {
namespace {

using shell::CommandError;
using shell::CommandResult;

constexpr std::size_t kRecordFields = 7;

// Must be called straight after the failed system call, before another call can change errno.
std::error_code last_error() {
  return {errno, std::system_category()};
}

// The whole file, or nothing when it does not exist.
std::expected<std::optional<std::string>, std::error_code> read_whole_file(
    const std::filesystem::path& path, std::size_t limit) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // Only a file that does not exist counts as no registry. Any other failure is an error; taken
    // as an empty registry, it would let the next save replace existing projects.
    if (errno == ENOENT) return std::optional<std::string>{};
    return std::unexpected(last_error());
  }
  const util::UniqueFd owned(fd);
  return util::read_to_end(owned.get(), 0, limit);
}

CommandError invalid_config(const std::string& description) {
  return shell::command_error(500, "Invalid projects config: " + description);
}

// Reads the fields of one record, in the key order of the file, and reports the first wrong one.
class RecordReader {
 public:
  explicit RecordReader(std::size_t index) : index_(index) {}

  std::optional<CommandError> text(const char* key, const OrderedJson& value, std::string& out) {
    if (!value.is_string()) return wrong_type(key, "a string", value);
    out = value.get<std::string>();
    return std::nullopt;
  }

  std::optional<CommandError> boolean(const char* key, const OrderedJson& value, bool& out) {
    if (!value.is_boolean()) return wrong_type(key, "a boolean", value);
    out = value.get<bool>();
    return std::nullopt;
  }

  std::optional<CommandError> texts(const char* key, const OrderedJson& value,
                                    std::vector<std::string>& out) {
    if (!value.is_array()) return wrong_type(key, "a sequence of strings", value);
    out.clear();
    for (const OrderedJson& item : value) {
      if (!item.is_string()) return wrong_type(key, "a string", item);
      out.push_back(item.get<std::string>());
    }
    return std::nullopt;
  }

  // Fills the record from its key (object form) or its position (array form).
  std::optional<CommandError> field(std::size_t position, const OrderedJson& value,
                                    Project& project) {
    // The case numbers follow kRecordKeys, and both input forms come through here, so a new field
    // has to be added to that table, to kRecordFields and to this switch.
    switch (position) {
      case 0:
        return text("id", value, project.id);
      case 1:
        return text("name", value, project.name);
      case 2:
        return text("folderPath", value, project.folder_path);
      case 3:
        return boolean("enabled", value, project.enabled);
      case 4:
        return texts("excludedMarkdownFolders", value, project.excluded_markdown_folders);
      case 5:
        return text("createdAt", value, project.created_at);
      default:
        return text("updatedAt", value, project.updated_at);
    }
  }

  CommandError fail(const std::string& description) const {
    // Messages count from one: index 0 is reported as project 1.
    return invalid_config(description + " in project " + std::to_string(index_ + 1));
  }

 private:
  CommandError wrong_type(const char* key, const char* expected, const OrderedJson& found) const {
    return fail("invalid type: " + util::json_type_name(found) + ", expected " + expected +
                " for `" + key + "`");
  }

  std::size_t index_;
};

constexpr std::array<const char*, kRecordFields> kRecordKeys = {
    "id", "name", "folderPath", "enabled", "excludedMarkdownFolders", "createdAt", "updatedAt"};

CommandResult<Project> read_project(const OrderedJson& element, std::size_t index) {
  RecordReader reader(index);
  Project project;
  if (element.is_object()) {
    // Walks the known keys, not the record's own, so unknown keys are passed over, missing ones
    // leave the field as Project initialises it, and with several wrong fields the one earliest in
    // kRecordKeys is reported.
    for (std::size_t position = 0; position < kRecordFields; ++position) {
      const auto found = element.find(kRecordKeys[position]);
      if (found == element.end()) continue;
      if (auto error = reader.field(position, *found, project)) return std::unexpected(*error);
    }
  } else if (element.is_array()) {
    // A shorter array is accepted: ["a", "Notes"] sets id and name and leaves the other five as
    // initialised. An eighth value has no field to go to.
    if (element.size() > kRecordFields) {
      return std::unexpected(reader.fail("invalid length " + std::to_string(element.size()) +
                                         ", expected at most 7 values"));
    }
    for (std::size_t position = 0; position < element.size(); ++position) {
      if (auto error = reader.field(position, element[position], project)) {
        return std::unexpected(*error);
      }
    }
  } else {
    return std::unexpected(reader.fail("invalid type: " + util::json_type_name(element) +
                                       ", expected a project record"));
  }
  return tidy_project(std::move(project));
}

}  // namespace

CommandResult<ProjectRegistry> load_registry(const std::filesystem::path& registry_path) {
  auto read = read_whole_file(registry_path, kMaxRegistryBytes);
  if (!read && util::is_too_large(read.error())) {
    return std::unexpected(
        invalid_config("the file is larger than " + util::byte_size_text(kMaxRegistryBytes)));
  }
  if (!read) return std::unexpected(shell::command_error_from_io(read.error()));
  ProjectRegistry registry;
  const auto& contents = *read;
  if (!contents) return registry;
  const std::string& text = *contents;
  if (!util::is_valid_utf8(text)) {
    return std::unexpected(shell::command_error(500, "stream did not contain valid UTF-8"));
  }
  // An empty or blank file is an empty registry, not a JSON error.
  if (util::trim_unicode_white_space(text).empty()) return registry;

  auto parsed = util::parse_ordered_json_limited(text);
  if (!parsed) {
    const auto& fault = parsed.error();
    return std::unexpected(
        invalid_config(fault.too_deep ? "the file " + fault.description : fault.description));
  }
  OrderedJson root = std::move(*parsed);

  // Stays null when an object has no "projects" member; a root that is not an object is itself
  // taken as the record list.
  OrderedJson records;
  if (root.is_object()) {
    for (const auto& [key, value] : root.items()) {
      if (key == "projects") {
        records = std::move(value);
      } else {
        registry.other_members.insert_or_assign(key, std::move(value));
      }
    }
  } else {
    records = std::move(root);
  }
  // Without an array there are no projects, but the other members already gathered are still
  // returned.
  if (!records.is_array()) return registry;

  registry.projects.reserve(records.size());
  for (std::size_t index = 0; index < records.size(); ++index) {
    auto project = read_project(records[index], index);
    // One bad record fails the whole load. Skipping it would drop it from the file at the next
    // save.
    if (!project) return std::unexpected(std::move(project.error()));
    registry.projects.push_back(std::move(*project));
  }
  return registry;
}

CommandResult<std::vector<Project>> load_projects(const std::filesystem::path& registry_path) {
  auto registry = load_registry(registry_path);
  if (!registry) return std::unexpected(std::move(registry.error()));
  return std::move(registry->projects);
}

std::string registry_file_text(const ProjectRegistry& registry) {
  OrderedJson root = OrderedJson::object();
  for (const auto& [key, value] : registry.other_members) {
    // A stray "projects" member must not stand in for the records; left out here, the key is
    // created below and so comes last.
    if (key != "projects") root[key] = value;
  }
  root["projects"] = OrderedJson::array();
  for (const Project& project : registry.projects) root["projects"].push_back(OrderedJson(project));
  // Invalid UTF-8 is written as a replacement character; the default handler would throw, and raw
  // bytes would make load_registry refuse the file.
  std::string text = root.dump(2, ' ', false, OrderedJson::error_handler_t::replace);
  text.push_back('\n');
  return text;
}

namespace {
std::atomic<std::uint64_t> registry_saves{0};
}  // namespace

CommandResult<void> save_projects(const std::filesystem::path& registry_path,
                                  ProjectRegistry registry) {
  // The registry came by value, so ids and times filled in here reach the file but not a Project
  // the caller holds.
  for (Project& project : registry.projects) project = normalize_project(std::move(project));
  const std::string text = registry_file_text(registry);
  // A file the next load would refuse is not written.
  if (text.size() > kMaxRegistryBytes) {
    return std::unexpected(shell::command_error(500, "Projects config would be larger than " +
                                                         util::byte_size_text(kMaxRegistryBytes) +
                                                         "; nothing was saved"));
  }
  // The count rises after the write. Raised before it, a cache could pair the new count with the
  // old records.
  const auto written = util::write_file_atomically(registry_path, text);
  // Counted even when the write failed half-way: a cache must not trust what it read before.
  registry_saves.fetch_add(1, std::memory_order_release);
  if (!written) return std::unexpected(shell::command_error_from_io(written.error()));
  return {};
}

std::uint64_t registry_save_count() {
  return registry_saves.load(std::memory_order_acquire);
}

}  // namespace vorlin::projects
