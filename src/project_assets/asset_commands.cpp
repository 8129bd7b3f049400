/*
 * Answers the asset command by turning one project file into a JSON object with its content type
 * and Base64 text. The project is resolved first, then the file is opened below its folder, then
 * it is encoded chunk by chunk; the first step that fails ends the call with its own error. Only
 * the encoded text grows with the file, since the raw bytes pass through one reused buffer.
 */
#include "project_assets/asset_commands.h"

#include <sodium.h>

#include <vector>

#include "project_assets/asset_reader.h"
#include "projects/registry.h"
#include "util/byte_size.h"

namespace vorlin::project_assets {
namespace {

// A multiple of 3, so every full chunk encodes without padding.
constexpr std::size_t kChunkBytes = std::size_t{3} * 64 * 1024;

// Encodes straight into the tail of the string, so no temporary text is made per chunk. Successive
// calls join into one valid Base64 text only while every piece but the last has a length divisible
// by 3.
void append_base64(std::string& out, const char* bytes, std::size_t length) {
  if (length == 0) return;
  const std::size_t start = out.size();
  const std::size_t encoded = sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL);
  out.resize(start + encoded);
  sodium_bin2base64(out.data() + start, encoded, reinterpret_cast<const unsigned char*>(bytes),
                    length, sodium_base64_VARIANT_ORIGINAL);
  // A full chunk of 196608 bytes gives 262144 characters plus the NUL; left in place, the NUL
  // would sit between two chunks.
  out.resize(start + encoded - 1);  // the encoder's terminating NUL
}

}  // namespace

OrderedJson to_json(AssetData data) {
  OrderedJson value = OrderedJson::object();
  value["mime"] = std::move(data.mime);
  value["base64"] = std::move(data.base64);
  return value;
}

shell::CommandResult<std::string> encode_asset_base64(const AssetFile& file) {
  const auto too_large = [] {
    return std::unexpected(
        shell::command_error(413, "File is too large to read: the limit is " +
                                      util::byte_size_text(documents::kMaxDocumentBytes)));
  };
  // Checked before the reserve below, so an oversized file is refused without allocating for it.
  if (file.size > documents::kMaxDocumentBytes) return too_large();
  std::uint64_t total = 0;
  std::string out;
  out.reserve(sodium_base64_ENCODED_LEN(file.size, sodium_base64_VARIANT_ORIGINAL));
  std::vector<char> chunk(kChunkBytes);
  for (;;) {
    // Fill the chunk completely unless the file ends, so padding only ever ends the text.
    std::size_t filled = 0;
    bool at_end = false;
    // A read may return fewer bytes than asked for. Encoding such a short piece directly could put
    // "=" in the middle of the text.
    while (filled < chunk.size()) {
      auto got = read_asset_chunk(file, chunk.data() + filled, chunk.size() - filled);
      if (!got) return std::unexpected(shell::command_error_from_io(got.error()));
      if (*got == 0) {
        at_end = true;
        break;
      }
      filled += *got;
    }
    total += filled;
    // The size was taken when the file was opened, and the file may have grown since, so the bytes
    // actually read are counted too.
    if (total > documents::kMaxDocumentBytes) return too_large();
    append_base64(out, chunk.data(), filled);
    // A file of exactly one chunk takes a second pass that reads nothing, appends nothing and
    // returns here. An empty file gives an empty string.
    if (at_end) return out;
  }
}

shell::CommandResult<AssetData> read_markdown_asset(const projects::AppState& state,
                                                    const std::optional<std::string>& project_id,
                                                    std::string_view path) {
  auto project = projects::resolve_project(state.registry_path, project_id);
  if (!project) return std::unexpected(std::move(project.error()));
  auto file = read_asset(project->folder_path, path);
  if (!file) return std::unexpected(std::move(file.error()));
  auto base64 = encode_asset_base64(*file);
  if (!base64) return std::unexpected(std::move(base64.error()));
  return AssetData{std::string(file->mime), std::move(*base64)};
}

void add_asset_commands(shell::CommandRoutes& routes) {
  using shell::CommandCall;
  using shell::Reply;

  routes.add(
      "read_markdown_asset", shell::CommandMode::async, [](const CommandCall& call) -> Reply {
        VORLIN_TAKE(state, call.managed<projects::AppState>("state"));
        VORLIN_TAKE(project_id, call.args().optional_text("projectId"));
        VORLIN_TAKE(path, call.args().text("path"));
        auto result = read_markdown_asset(*state, project_id, path);
        if (!result) {
          return std::unexpected(shell::command_error_to_invoke_error(std::move(result.error())));
        }
        return to_json(std::move(*result));
      });
}

}  // namespace vorlin::project_assets
