#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "project_assets/asset_reader.h"
#include "support/registry_file.h"
#include "support/temp_dir.h"
#include "util/json.h"

namespace vorlin::project_assets::testing {

// A registry with three projects, in this order: "off" (disabled), "p1" (the first enabled one)
// and "p2". p1 holds the awkward names: "%41" beside "A" (so a second decoding would show),
// a FIFO and a link leading out of the project named like images, a folder, MIME cases.
class AssetProjects {
 public:
  AssetProjects() {
    const auto one = dir_.make_dir("one");
    const auto two = dir_.make_dir("two");
    dir_.write_file("outside/secret.png", "secret");
    for (const auto& [name, bytes] : kFiles) dir_.write_file(std::string("one/") + name, bytes);
    dir_.make_dir("one/images/sub");
    dir_.write_file("two/img.png", "two img");
    dir_.fifo("one/pipe.png");
    dir_.symlink(dir_ / "outside/secret.png", "one/outside.png");
    dir_.symlink("images/logo.PNG", "one/inside-link.png");

    testing_support::write_registry(
        registry(), OrderedJson::array({record("off", two, false), record("p1", one, true),
                                        record("p2", two, true)}));
  }

  std::filesystem::path registry() const { return dir_.path() / "projects.json"; }
  std::filesystem::path folder() const { return dir_.path() / "one"; }

  static constexpr std::pair<const char*, const char*> kFiles[] = {
      {"images/logo.PNG", "logo bytes"},
      {"img.png", "img bytes"},
      {"logo.png", "top logo"},
      {"%41", "percent name"},
      {"A", "letter A"},
      {"%2541", "twice encoded name"},
      {"a b.png", "with a blank"},
      {"100%zz.png", "stray percent"},
      {"notes.txt", "notes"},
      {"run.log", "log"},
      {"data.csv", "a,b"},
      {"data.JSON", "{}"},
      {"photo.jpeg", "jpeg"},
      {"archive.tar.gz", "gz"},
      {"README", "readme"},
      {".png", "dotfile"},
      {"empty.png", ""},
  };

 private:
  static OrderedJson record(const std::string& id, const std::filesystem::path& folder,
                            bool enabled) {
    return {{"id", id},
            {"name", id},
            {"folderPath", folder.string()},
            {"enabled", enabled},
            {"excludedMarkdownFolders", OrderedJson::array()},
            {"createdAt", "2024-05-01T10:00:00.000Z"},
            {"updatedAt", "2024-05-01T10:00:00.000Z"}};
  }

  testing_support::TempDir dir_;
};

// The rest of an opened asset.
inline std::string drain(const AssetFile& file) {
  std::string out;
  char buffer[7];  // small, so several chunks are read
  for (;;) {
    auto got = read_asset_chunk(file, buffer, sizeof buffer);
    if (!got) throw std::runtime_error(got.error().message());
    if (*got == 0) return out;
    out.append(buffer, *got);
  }
}

}  // namespace vorlin::project_assets::testing
