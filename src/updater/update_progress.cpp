/*
 * Turns a progress phase into a JSON object whose phase text tells which other keys to expect, and
 * emits it to the app as one event.
 */
#include "updater/update_progress.h"

namespace vorlin::updater {

OrderedJson serialize_update_progress(const UpdateProgressPayload& payload) {
  OrderedJson out = OrderedJson::object();
  if (const auto* downloading = std::get_if<DownloadingPhase>(&payload)) {
    out["phase"] = "downloading";
    out["version"] = downloading->version;
    out["downloaded"] = downloading->downloaded;
    // An unknown total is sent as null, so the key is present either way.
    out["total"] = downloading->total ? OrderedJson(*downloading->total) : OrderedJson(nullptr);
  } else if (const auto* installing = std::get_if<InstallingPhase>(&payload)) {
    out["phase"] = "installing";
    out["version"] = installing->version;
  } else {
    // Only the third alternative is left; with any other one std::get would throw.
    const auto& finished = std::get<FinishedPhase>(payload);
    out["phase"] = "finished";
    out["version"] = finished.version;
    out["ok"] = finished.ok;
  }
  return out;
}

void emit_update_progress(shell::AppHandle& app, const UpdateProgressPayload& payload) {
  app.emit_all(kUpdateProgressEvent, Json(serialize_update_progress(payload)));
}

}  // namespace vorlin::updater
