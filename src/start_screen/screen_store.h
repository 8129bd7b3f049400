#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorlin::start_screen {

// The start's first screen as the page drew it, with what it was drawn from.
struct KeptScreen {
  std::string key;  // the page's own state (build, location, settings, window size)
  std::string project_id;
  std::string document_path;
  std::string fingerprint;  // screen_fingerprint when it was kept
  std::string html;
};

// The one kept screen, in a file of the cache folder: losing it costs one slower start.
class ScreenStore {
 public:
  explicit ScreenStore(std::filesystem::path file) : file_(std::move(file)) {}

  // nullopt when there is none or the file is not one this program wrote.
  std::optional<KeptScreen> read() const;
  bool write(const KeptScreen& screen) const;

 private:
  std::filesystem::path file_;
};

}  // namespace vorlin::start_screen
