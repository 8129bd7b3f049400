/*
 * Saves an export where the user chooses. The dialog's answer, a path or a file URL, becomes a
 * file path, the page is written there, and the path goes back as text for the JSON reply. Errors
 * travel as plain text.
 */
#include "export/save_export.h"

#include "util/atomic_writer.h"
#include "util/percent.h"
#include "util/utf8.h"

namespace vorlin::exports {

OrderedJson to_json(const ExportSaveResult& result) {
  OrderedJson value = OrderedJson::object();
  value["path"] = result.path ? OrderedJson(*result.path) : OrderedJson(nullptr);
  return value;
}

std::expected<std::filesystem::path, std::string> location_path(std::string_view location) {
  const auto refused = [] { return std::unexpected(std::string("URL is not a valid path")); };
  // A plain path is not decoded, so "%20" in it stays as written.
  if (location.starts_with('/')) return std::filesystem::path(location);
  constexpr std::string_view kFileScheme = "file://";
  if (!location.starts_with(kFileScheme)) return refused();
  std::string_view rest = location.substr(kFileScheme.size());
  if (rest.starts_with("localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (!rest.starts_with('/') || rest.find_first_of("?#") != std::string_view::npos) {
    return refused();
  }
  // Decoded after the test for "?" and "#", so an encoded "%23" can still be part of a name. An
  // encoded NUL is refused because it would cut the path short.
  auto decoded = util::percent_decode(rest);
  if (!decoded || decoded->find('\0') != std::string::npos) return refused();
  return std::filesystem::path(*decoded);
}

std::expected<ExportSaveResult, std::string> save_export(shell::AppHandle& app,
                                                         std::string file_name,
                                                         std::string_view html) {
  shell::SaveDialogRequest request;
  request.title = "Save HTML export";
  request.suggested_name = std::move(file_name);
  request.filter_name = "HTML document";
  request.extensions = {"html"};
  auto chosen = app.ask_save_location(request);
  if (!chosen) return std::unexpected(std::move(chosen.error()));
  const auto& picked = *chosen;
  // The outer result tells whether the dialog failed; an empty inner value means the user
  // cancelled, which is a success without a path.
  if (!picked) return ExportSaveResult{};

  auto path = location_path(*picked);
  if (!path) return std::unexpected(std::move(path.error()));
  if (auto written = util::write_file_atomically(*path, html); !written) {
    return std::unexpected(written.error().message());
  }
  return ExportSaveResult{util::path_to_text(*path)};
}

}  // namespace vorlin::exports
