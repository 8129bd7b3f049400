#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlin::updater {

enum class UpdaterErrorKind {
  no_endpoint,  // the build names no update endpoint
  settings,     // the endpoint or the key is unusable
  request,      // the connection, TLS, a timeout or a size cap
  status,       // a response that is not a success
  manifest,     // the release manifest cannot be used
  signature,    // the package's signature does not hold
  io,           // the package cannot be written out
  // The three Linux installer kinds: they earn the administrator hint.
  installer_authentication,
  installer_debian_package,
  installer_package,
};

struct UpdaterError {
  UpdaterErrorKind kind;
  std::string text;  // shown to the user; never holds control characters
};

bool is_installer_error(UpdaterErrorKind kind);

// A newer release, as the facility found it.
struct UpdateRecord {
  std::string version;
  std::string current_version;
  std::optional<std::string> notes;
  std::string download_url;
  std::string signature;
};

// Called for every chunk of the package: its length and the announced total, when known.
using ChunkCallback = std::function<void(std::size_t length, std::optional<std::uint64_t> total)>;
using FinishCallback = std::function<void()>;

class Updater {
 public:
  virtual ~Updater() = default;
  // nullopt when the running version is the newest.
  virtual std::expected<std::optional<UpdateRecord>, UpdaterError> check() = 0;
  // The whole verified package.
  virtual std::expected<std::string, UpdaterError> download(const UpdateRecord& update,
                                                            const ChunkCallback& on_chunk,
                                                            const FinishCallback& on_finish) = 0;
  virtual std::expected<void, UpdaterError> install(const UpdateRecord& update,
                                                    const std::string& package) = 0;
};

class UpdaterFacility {
 public:
  virtual ~UpdaterFacility() = default;
  virtual std::expected<std::unique_ptr<Updater>, UpdaterError> updater() = 0;
};

}  // namespace vorlin::updater
