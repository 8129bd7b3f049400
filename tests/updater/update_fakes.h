/*
 * Scripted fakes that let the update flow run in a test without a window, a network or real
 * waiting. UpdateWorld owns them and hands out an environment whose callbacks lead back into the
 * same object. A test arranges the fields, runs the flow on env() and then reads what was
 * recorded. The updater script stays in FakeFacility, and the code under test gets a forwarder to
 * it. Time is a single value in UpdateWorld that a scripted download moves forward through a
 * pointer.
 */
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_app_handle.h"
#include "updater/update_flow.h"

namespace vorlin::testing_support {

// Dialogs that record what was shown and answer questions from a queue ("Later" once empty).
class FakeDialogs : public updater::UpdateDialogs {
 public:
  struct Shown {
    updater::MessageKind kind;
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
  };

  bool show_message(updater::MessageKind kind, std::string_view title,
                    std::string_view text) override {
    // Nothing is recorded without a window, and false tells the caller that the message was not
    // shown.
    if (!has_window) return false;
    shown.push_back({kind, std::string(title), std::string(text), {}});
    if (on_show) on_show(shown.back());
    return true;
  }
  std::optional<bool> confirm(std::string_view title, std::string_view text,
                              std::string_view ok_label, std::string_view cancel_label) override {
    // No value means the question could not be asked, which differs from false, the answer of
    // someone who declined.
    if (!has_window) return std::nullopt;
    shown.push_back({updater::MessageKind::info,
                     std::string(title),
                     std::string(text),
                     {std::string(ok_label), std::string(cancel_label)}});
    // Runs after the question is recorded but before its answer is taken, so a test can change
    // state while the dialog counts as open.
    if (on_show) on_show(shown.back());
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  bool has_window = true;
  std::deque<bool> answers;
  std::function<void(const Shown&)> on_show;
  std::vector<Shown> shown;
};

// A download scripted as chunks, each arriving after a delay on the fake clock.
struct FakeChunk {
  std::size_t length;
  std::chrono::milliseconds after;
};

// Plays back scripted results. They are returned as copies, so the same script can serve several
// calls, and the update record passed in is ignored.
class FakeUpdater : public updater::Updater {
 public:
  std::expected<std::optional<updater::UpdateRecord>, updater::UpdaterError> check() override {
    return check_result;
  }
  std::expected<std::string, updater::UpdaterError> download(
      const updater::UpdateRecord&, const updater::ChunkCallback& on_chunk,
      const updater::FinishCallback& on_finish) override {
    // Time moves before the chunk is reported, so `after` is the gap since the previous chunk:
    // gaps of 0, 50 and 70 ms report at 0, 50 and 120 ms.
    for (const FakeChunk& chunk : chunks) {
      *now += chunk.after;
      on_chunk(chunk.length, total);
    }
    // The finish callback depends on this flag alone, not on download_result. Leaving the flag
    // unset with an error as the result scripts a failure found after the last chunk.
    if (!download_error_before_finish) on_finish();
    if (after_download) after_download();
    return download_result;
  }
  std::expected<void, updater::UpdaterError> install(const updater::UpdateRecord&,
                                                     const std::string& package) override {
    // Recorded before the hook and the result, so a failing install counts as well.
    installed.push_back(package);
    if (during_install) during_install();
    return install_result;
  }

  // Must be set before a download with chunks; an empty chunk list never reads it.
  std::chrono::steady_clock::time_point* now = nullptr;
  std::expected<std::optional<updater::UpdateRecord>, updater::UpdaterError> check_result;
  std::vector<FakeChunk> chunks;
  std::optional<std::uint64_t> total;
  bool download_error_before_finish = false;
  std::function<void()> after_download;
  std::function<void()> during_install;
  std::expected<std::string, updater::UpdaterError> download_result = std::string("package");
  // Default construction of expected<void> means success.
  std::expected<void, updater::UpdaterError> install_result;
  std::vector<std::string> installed;
};

// Hands out one updater that the test keeps scripting.
class FakeFacility : public updater::UpdaterFacility {
 public:
  std::expected<std::unique_ptr<updater::Updater>, updater::UpdaterError> updater() override {
    if (obtain_error) return std::unexpected(*obtain_error);
    // The caller owns and destroys what it gets, so it receives a forwarder while the script lives
    // on in the facility, which must outlast it.
    return std::unique_ptr<updater::Updater>(new Forwarding(script));
  }

  std::optional<updater::UpdaterError> obtain_error;
  FakeUpdater script;

 private:
  struct Forwarding : updater::Updater {
    explicit Forwarding(FakeUpdater& script) : target(script) {}
    std::expected<std::optional<updater::UpdateRecord>, updater::UpdaterError> check() override {
      return target.check();
    }
    std::expected<std::string, updater::UpdaterError> download(
        const updater::UpdateRecord& update, const updater::ChunkCallback& on_chunk,
        const updater::FinishCallback& on_finish) override {
      return target.download(update, on_chunk, on_finish);
    }
    std::expected<void, updater::UpdaterError> install(const updater::UpdateRecord& update,
                                                       const std::string& package) override {
      return target.install(update, package);
    }
    FakeUpdater& target;
  };
};

// One check's world: facility, dialogs, clock, events, standard error and restarts.
struct UpdateWorld {
  UpdateWorld() {
    // Points into this same object, so a copy of the world would still move the clock of the
    // original.
    facility.script.now = &now;
    facility.script.check_result = std::optional<updater::UpdateRecord>(release());
  }

  static updater::UpdateRecord release() {
    return {"0.2.0", "0.1.3", std::nullopt,
            "https://downloads.example/vorlin/vorlin_0.2.0_amd64.deb?token=secret", "sig"};
  }

  // The callbacks capture this world, so the environment must not outlive it. The clock is read
  // anew on each call and sees time moved by a download. A restart is only counted, which lets the
  // flow return to the test.
  updater::UpdateEnvironment env() {
    updater::UpdateEnvironment environment(app, state, facility, dialogs, "0.1.3");
    environment.clock = [this] { return now; };
    environment.restart = [this] { ++restarts; };
    environment.diagnostics = [this](std::string_view line) { stderr_lines.emplace_back(line); };
    return environment;
  }

  std::vector<Json> progress_events() {
    std::vector<Json> payloads;
    for (const auto& event : app.events_snapshot()) {
      if (event.name == "update-progress") payloads.push_back(event.payload);
    }
    return payloads;
  }

  // Messages and questions share one list, so their titles come out in the order shown.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& shown : dialogs.shown) out.push_back(shown.title);
    return out;
  }

  FakeAppHandle app;
  updater::UpdateState state;
  FakeFacility facility;
  FakeDialogs dialogs;
  std::chrono::steady_clock::time_point now{};
  int restarts = 0;
  std::vector<std::string> stderr_lines;
};

}  // namespace vorlin::testing_support
