/*
 * Runs the update flow against a scripted world and compares the dialogs, progress events,
 * standard error lines, installs and restarts with what is expected. Most paths through
 * check_and_install_update are rows of one table, each run in a new world with the same
 * comparisons. The tests of run_update_check cover what it adds around that flow: the flag that
 * admits one check at a time and the reporting of a returned error. The throttle and the text
 * helpers are also called directly, without a world.
 */
#include "updater/update_flow.h"

#include <gtest/gtest.h>

#include "updater/download_progress.h"
#include "updater/update_check.h"
#include "updater/update_fakes.h"

namespace vorlin::updater {
namespace {

using testing_support::UpdateWorld;

UpdaterError installer_failure() {
  return {UpdaterErrorKind::installer_authentication, "The administrator authentication failed."};
}

struct Scenario {
  const char* name;
  bool manual;
  std::function<void(UpdateWorld&)> arrange;
  // True when the flow returns an error, which the rows expect if the updater cannot be obtained
  // or the release check fails. A failure after the user agreed to install is shown in a dialog
  // instead and the flow still returns success.
  bool flow_error;
  std::vector<std::string> titles;  // the dialogs, in order
  std::vector<std::string> phases;  // the "update-progress" events, in order
  std::vector<std::string> stderr_lines;
  // Counts calls to install, including one that fails.
  int installs;
  int restarts;
};

std::vector<Scenario> scenarios() {
  // The list is captured by value because the returned function runs after this call has ended.
  const auto answers = [](std::deque<bool> list) {
    return [list](UpdateWorld& world) { world.dialogs.answers = list; };
  };
  return {
      {"no endpoint, menu check",
       true,
       [](UpdateWorld& w) {
         // A missing endpoint is no error for the flow. A menu check answers with a message, while
         // the start-up check in the next row stays silent.
         w.facility.obtain_error = UpdaterError{UpdaterErrorKind::no_endpoint, "none"};
       },
       false,
       {"Vorlin Updates"},
       {},
       {},
       0,
       0},
      {"no endpoint, start-up check",
       false,
       [](UpdateWorld& w) {
         w.facility.obtain_error = UpdaterError{UpdaterErrorKind::no_endpoint, "none"};
       },
       false,
       {},
       {},
       {},
       0,
       0},
      {"updater cannot be obtained",
       true,
       [](UpdateWorld& w) {
         // Any dialog for this error is left to the caller: the flow returns it without showing or
         // printing anything, even for a menu check.
         w.facility.obtain_error = UpdaterError{UpdaterErrorKind::settings, "bad key"};
       },
       true,
       {},
       {},
       {},
       0,
       0},
      {"release check fails",
       false,
       [](UpdateWorld& w) {
         // The error is handed back unreported here too; run_update_check is what prints it and,
         // for a menu check, shows it.
         w.facility.script.check_result =
             std::unexpected(UpdaterError{UpdaterErrorKind::request, "timed out"});
       },
       true,
       {},
       {},
       {},
       0,
       0},
      {"no newer release, menu check",
       true,
       [](UpdateWorld& w) { w.facility.script.check_result = std::optional<UpdateRecord>(); },
       false,
       {"Vorlin Updates"},
       {},
       {},
       0,
       0},
      {"no newer release, start-up check",
       false,
       [](UpdateWorld& w) { w.facility.script.check_result = std::optional<UpdateRecord>(); },
       false,
       {},
       {},
       {},
       0,
       0},
      {"question declined", false, answers({false}), false, {"Update Available"}, {}, {}, 0, 0},
      {"no window for the question",
       true,
       [](UpdateWorld& w) { w.dialogs.has_window = false; },
       false,
       {},
       {},
       {},
       0,
       0},
      {"unsaved edits before the download",
       false,
       [](UpdateWorld& w) {
         // The edits exist from the start, yet the question still comes first. Only after the yes
         // does the warning end the run, before a "downloading" event is sent.
         w.dialogs.answers = {true};
         w.state.unsaved_changes = true;
       },
       false,
       {"Update Available", "Vorlin Updates"},
       {},
       {},
       0,
       0},
      {"download fails",
       true,
       [](UpdateWorld& w) {
         w.dialogs.answers = {true};
         // Without the finish callback "installing" is never announced, so the phases go straight
         // from "downloading" to "finished". The script has no chunks, which shows that the first
         // event does not depend on one arriving.
         w.facility.script.download_error_before_finish = true;
         w.facility.script.download_result = std::unexpected(
             UpdaterError{UpdaterErrorKind::status, "The server answered with status 404."});
       },
       false,
       {"Update Available", "Vorlin Updates"},
       {"downloading", "finished"},
       {"install failed: The server answered with status 404."},
       0,
       0},
      {"signature fails after the last chunk",
       false,
       [](UpdateWorld& w) {
         // The finish callback has already run when the error is returned, so "installing" is
         // announced although install is never called.
         w.dialogs.answers = {true};
         w.facility.script.download_result =
             std::unexpected(UpdaterError{UpdaterErrorKind::signature, "bad signature"});
       },
       false,
       {"Update Available", "Vorlin Updates"},
       {"downloading", "installing", "finished"},
       {"install failed: bad signature"},
       0,
       0},
      {"editor becomes dirty during the download",
       true,
       [](UpdateWorld& w) {
         w.dialogs.answers = {true};
         // The edit lands after the last chunk and before the install. The downloaded package is
         // then not installed, the user gets a message, and standard error stays empty because
         // this is not treated as a failure.
         w.facility.script.after_download = [&w] { w.state.unsaved_changes = true; };
       },
       false,
       {"Update Available", "Vorlin Updates"},
       {"downloading", "installing", "finished"},
       {},
       0,
       0},
      {"installer fails",
       false,
       [](UpdateWorld& w) {
         w.dialogs.answers = {true};
         // The install is attempted once and counted, and "finished" is still sent after the
         // failure.
         w.facility.script.install_result = std::unexpected(installer_failure());
       },
       false,
       {"Update Available", "Vorlin Updates"},
       {"downloading", "installing", "finished"},
       {"install failed: The administrator authentication failed."},
       1,
       0},
      {"installed and restarted",
       true,
       answers({true, true}),
       false,
       {"Update Available", "Update Installed"},
       {"downloading", "installing", "finished"},
       {},
       1,
       1},
      {"installed, restart later",
       true,
       answers({true, false}),
       false,
       {"Update Available", "Update Installed", "Vorlin Updates"},
       {"downloading", "installing", "finished"},
       {},
       1,
       0},
      {"editor becomes dirty while the restart question is open",
       false,
       [](UpdateWorld& w) {
         w.dialogs.answers = {true, true};
         // The hook runs before the second yes is taken from the queue. The user thus agrees to
         // restart, but the editor is dirty by the time the flow acts on it, so a message replaces
         // the restart.
         w.dialogs.on_show = [&w](const auto& shown) {
           if (shown.title == "Update Installed") w.state.unsaved_changes = true;
         };
       },
       false,
       {"Update Available", "Update Installed", "Vorlin Updates"},
       {"downloading", "installing", "finished"},
       {},
       1,
       0},
      {"editor dirty once installed: no restart question",
       false,
       [](UpdateWorld& w) {
         // The second yes stays unused: with edits present after the install, the restart question
         // is skipped and only a message appears.
         w.dialogs.answers = {true, true};
         w.facility.script.during_install = [&w] { w.state.unsaved_changes = true; };
       },
       false,
       {"Update Available", "Vorlin Updates"},
       {"downloading", "installing", "finished"},
       {},
       1,
       0},
      {"no window once installed",
       true,
       [](UpdateWorld& w) {
         w.dialogs.answers = {true};
         // The window goes away between the first question and the install. The install still goes
         // ahead, the restart question cannot be asked, and the closing message goes to standard
         // error instead, with no restart.
         w.facility.script.after_download = [&w] { w.dialogs.has_window = false; };
       },
       false,
       {"Update Available"},
       {"downloading", "installing", "finished"},
       {"Vorlin 0.2.0 will start the next time you open the app."},
       1,
       0},
  };
}

TEST(UpdateFlow, ScenarioTable) {
  for (const Scenario& scenario : scenarios()) {
    SCOPED_TRACE(scenario.name);
    // A new world for each row keeps answers, events and counters from carrying over.
    UpdateWorld world;
    scenario.arrange(world);
    auto env = world.env();
    const auto outcome = check_and_install_update(env, scenario.manual);
    EXPECT_EQ(!outcome.has_value(), scenario.flow_error);
    EXPECT_EQ(world.titles(), scenario.titles);
    std::vector<std::string> phases;
    for (const Json& payload : world.progress_events()) phases.push_back(payload["phase"]);
    // The throttled "downloading" events of one chunk list collapse to one name here.
    phases.erase(std::unique(phases.begin(), phases.end()), phases.end());
    // Only equal neighbours were merged, so a phase that came back after a different one would
    // still show up as a mismatch.
    EXPECT_EQ(phases, scenario.phases);
    EXPECT_EQ(world.stderr_lines, scenario.stderr_lines);
    EXPECT_EQ(static_cast<int>(world.facility.script.installed.size()), scenario.installs);
    EXPECT_EQ(world.restarts, scenario.restarts);
    // Once "downloading" has been sent, exactly one "finished" follows.
    const auto finished = std::count(phases.begin(), phases.end(), "finished");
    // An empty list means the run ended before the download, where a "finished" event would have
    // nothing to close.
    EXPECT_EQ(finished, phases.empty() ? 0 : 1);
  }
}

// Follows one run to its end, with yes to the install and no to the restart, which gives three
// dialogs. The notes are padded with blanks, tabs and line breaks to show that the question trims
// them and sets them between blank lines.
TEST(UpdateFlow, MessagesCarryTheirTextsAndKinds) {
  UpdateWorld world;
  world.dialogs.answers = {true, false};
  world.facility.script.check_result = std::optional<UpdateRecord>(UpdateRecord{
      "0.2.0", "0.1.3", "  \n Faster search.\n\t ", UpdateWorld::release().download_url, "sig"});
  auto env = world.env();
  ASSERT_TRUE(check_and_install_update(env, true));
  // Stops the test here if a dialog is missing, since the lines below index the list.
  ASSERT_EQ(world.dialogs.shown.size(), 3u);
  const auto& question = world.dialogs.shown[0];
  EXPECT_EQ(question.text,
            "Vorlin 0.2.0 is available (you have 0.1.3).\n\nFaster search.\n\nDownload and install "
            "it now?");
  EXPECT_EQ(question.buttons, (std::vector<std::string>{"Install", "Later"}));
  const auto& installed = world.dialogs.shown[1];
  EXPECT_EQ(installed.text, "Vorlin 0.2.0 is installed. Restart now to use it?");
  EXPECT_EQ(installed.buttons, (std::vector<std::string>{"Restart", "Later"}));
  EXPECT_EQ(world.dialogs.shown[2].text, "Vorlin 0.2.0 will start the next time you open the app.");
  EXPECT_EQ(world.dialogs.shown[2].kind, MessageKind::info);
}

// Each case ends the flow at a different point, and only the last dialog is compared, so the
// question that precedes some of them is left out. All run as menu checks because a start-up check
// would say nothing in the first two cases.
TEST(UpdateFlow, InformationalMessages) {
  struct Case {
    std::function<void(UpdateWorld&)> arrange;
    MessageKind kind;
    std::string text;
  };
  const std::vector<Case> cases{
      {[](UpdateWorld& w) {
         // The error text is empty, so the sentence expected below cannot come from it.
         w.facility.obtain_error = UpdaterError{UpdaterErrorKind::no_endpoint, ""};
       },
       MessageKind::info, "Updates are not configured for this build."},
      {[](UpdateWorld& w) { w.facility.script.check_result = std::optional<UpdateRecord>(); },
       MessageKind::info, "Vorlin 0.1.3 is the latest version."},
      {[](UpdateWorld& w) {
         w.dialogs.answers = {true};
         w.state.unsaved_changes = true;
       },
       MessageKind::warning,
       "You have unsaved changes. Save or discard them, then choose Check for Updates\u2026 "
       "again."},
      {[](UpdateWorld& w) {
         w.dialogs.answers = {true};
         w.facility.script.download_result =
             std::unexpected(UpdaterError{UpdaterErrorKind::signature, "bad signature"});
       },
       MessageKind::error, "Could not install Vorlin 0.2.0.\n\nbad signature"},
  };
  for (const Case& c : cases) {
    UpdateWorld world;
    c.arrange(world);
    auto env = world.env();
    // A true result means only that no error was returned; none of these cases installs anything.
    ASSERT_TRUE(check_and_install_update(env, true));
    // Calling back() on an empty list would be undefined, so the test stops first.
    ASSERT_FALSE(world.dialogs.shown.empty());
    EXPECT_EQ(world.dialogs.shown.back().kind, c.kind);
    EXPECT_EQ(world.dialogs.shown.back().title, "Vorlin Updates");
    EXPECT_EQ(world.dialogs.shown.back().text, c.text);
  }
}

TEST(UpdateFlow, DownloadEventsAreThrottled) {
  using std::chrono::milliseconds;
  UpdateWorld world;
  // Only the install question has an answer. The restart question finds the queue empty and gets
  // "Later", so the run ends without a restart.
  world.dialogs.answers = {true};
  world.facility.script.total = 1000;
  // 0 ms: first chunk; 50: too soon; 120: due; 121: completes the total; 122: more than announced.
  world.facility.script.chunks = {{100, milliseconds(0)},
                                  {100, milliseconds(50)},
                                  {100, milliseconds(70)},
                                  {700, milliseconds(1)},
                                  {10, milliseconds(1)}};
  auto env = world.env();
  ASSERT_TRUE(check_and_install_update(env, false));
  const auto events = world.progress_events();
  std::vector<std::string> seen;
  for (const Json& event : events) {
    seen.push_back(event.dump());
  }
  // The first event precedes all chunks, hence 0 bytes and no total. The chunks then add up to
  // 100, 200, 300, 1000 and 1010. The 200 is dropped because it comes 50 ms after the last event,
  // and its bytes appear in the 300 sent at 120 ms. The 1000 comes just 1 ms later but reaches the
  // total, and the 1010 passes it, so both are sent regardless of the interval. The keys stand in
  // alphabetical order in these strings.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      R"({"downloaded":0,"phase":"downloading","total":null,"version":"0.2.0"})",
                      R"({"downloaded":100,"phase":"downloading","total":1000,"version":"0.2.0"})",
                      R"({"downloaded":300,"phase":"downloading","total":1000,"version":"0.2.0"})",
                      R"({"downloaded":1000,"phase":"downloading","total":1000,"version":"0.2.0"})",
                      R"({"downloaded":1010,"phase":"downloading","total":1000,"version":"0.2.0"})",
                      R"({"phase":"installing","version":"0.2.0"})",
                      R"({"ok":true,"phase":"finished","version":"0.2.0"})",
                  }));
}

// With no known total only time decides: a chunk emits when at least 100 ms have passed since the
// last one that emitted. A suppressed chunk must not move that reference. If the one at 99 did,
// 100 would be too soon; if the one at 50 did, 199 would already be due.
TEST(DownloadProgress, ThrottleRules) {
  using std::chrono::milliseconds;
  // The clock's zero point, so the first chunk emits at time zero and not because time has passed.
  const std::chrono::steady_clock::time_point start{};
  struct Step {
    std::size_t length;
    std::optional<std::uint64_t> total;
    milliseconds at;
    bool emits;
  };
  const std::vector<Step> unknown_total{{10, std::nullopt, milliseconds(0), true},
                                        {10, std::nullopt, milliseconds(99), false},
                                        {10, std::nullopt, milliseconds(100), true},
                                        {10, std::nullopt, milliseconds(50), false},  // backwards
                                        {10, std::nullopt, milliseconds(199), false},
                                        {10, std::nullopt, milliseconds(200), true}};
  // One object takes all the steps in order, since each result depends on the last emission before
  // it.
  DownloadProgress progress;
  for (const Step& step : unknown_total) {
    EXPECT_EQ(progress.add_chunk(step.length, step.total, start + step.at), step.emits)
        << step.at.count();
  }
  // Six chunks of 10 bytes: suppressed chunks are counted as well.
  EXPECT_EQ(progress.downloaded, 60u);
}

// The flag is set beforehand as if another check were under way. A menu check is told so, and a
// start-up check gives up without a word.
TEST(UpdateCheck, OneCheckAtATime) {
  for (const bool manual : {true, false}) {
    UpdateWorld world;
    world.state.check_running = true;
    auto env = world.env();
    run_update_check(env, manual);
    EXPECT_EQ(world.dialogs.shown.size(), manual ? 1u : 0u);
    if (manual) {
      EXPECT_EQ(world.dialogs.shown[0].text, "An update check is already running.");
    }
    // The flag belongs to the check already running, so the refused call must leave it set.
    // Clearing it would let a third check start beside the first.
    EXPECT_TRUE(world.state.check_running);
    EXPECT_TRUE(world.stderr_lines.empty());
  }
}

// The running flag has to be cleared before the error dialog opens; otherwise a new check would be
// refused for as long as the message stays on screen.
TEST(UpdateCheck, FailureIsReportedAfterTheCheckHasEnded) {
  for (const bool manual : {true, false}) {
    UpdateWorld world;
    world.facility.script.check_result =
        std::unexpected(UpdaterError{UpdaterErrorKind::request, "The request failed: timeout"});
    // Starts as true so that the test fails if the hook never runs. The hook stores the flag as it
    // is at the moment the dialog is shown.
    bool running_at_dialog = true;
    world.dialogs.on_show = [&](const auto&) { running_at_dialog = world.state.check_running; };
    auto env = world.env();
    run_update_check(env, manual);
    EXPECT_FALSE(world.state.check_running);
    // Standard error gets the bare error text in both modes, while the dialog of a menu check puts
    // a sentence in front of it.
    EXPECT_EQ(world.stderr_lines, std::vector<std::string>{"The request failed: timeout"});
    ASSERT_EQ(world.dialogs.shown.size(), manual ? 1u : 0u);
    if (manual) {
      EXPECT_EQ(world.dialogs.shown[0].kind, MessageKind::error);
      EXPECT_EQ(world.dialogs.shown[0].text,
                "Could not check for updates.\n\nThe request failed: timeout");
      EXPECT_FALSE(running_at_dialog);
    }
  }
}

TEST(UpdateCheck, WithoutTheWindowMessagesGoToStandardError) {
  UpdateWorld world;
  world.dialogs.has_window = false;
  world.facility.script.check_result =
      std::unexpected(UpdaterError{UpdaterErrorKind::request, "offline"});
  auto env = world.env();
  run_update_check(env, true);
  // Two separate entries: first the error itself, then the full dialog text that could not be
  // shown.
  EXPECT_EQ(world.stderr_lines,
            (std::vector<std::string>{"offline", "Could not check for updates.\n\noffline"}));
}

TEST(UpdateFlowTexts, InstallFailureMessage) {
  const std::string url = "https://downloads.example/vorlin/vorlin_0.2.0_amd64.deb?token=secret";
  EXPECT_EQ(install_failure_message({UpdaterErrorKind::signature, "bad"}, "0.2.0", url),
            "Could not install Vorlin 0.2.0.\n\nbad");
  // For these three installer kinds the message adds a way to install by hand. It gives the
  // address in full, query included, but the command uses the bare file name. Other kinds, such as
  // the signature error above, get the reason alone.
  for (const auto kind :
       {UpdaterErrorKind::installer_authentication, UpdaterErrorKind::installer_debian_package,
        UpdaterErrorKind::installer_package}) {
    EXPECT_EQ(install_failure_message({kind, "failed"}, "0.2.0", url),
              "Could not install Vorlin 0.2.0.\n\nfailed\n\nInstalling the update needs "
              "administrator rights. You can also download it from\n" +
                  url + "\nand install it with:\nsudo apt install ./vorlin_0.2.0_amd64.deb");
  }
  // Nothing follows the last slash, so there is no name to return.
  EXPECT_EQ(package_file_name("https://host/dir/"), "");
  EXPECT_EQ(package_file_name("https://host/a.deb#part"), "a.deb");
  // The query is cut off before the last slash is looked for; the other order would give "c.deb".
  EXPECT_EQ(package_file_name("https://host/a.deb?x=/b/c.deb"), "a.deb");
}

// The blank line in front is part of the result, so the notes can be appended straight to a
// sentence. Missing or blank notes give an empty string and leave no gap in the text.
TEST(UpdateFlowTexts, ReleaseNotes) {
  EXPECT_EQ(release_notes_text(std::nullopt), "");
  EXPECT_EQ(release_notes_text(" \n\t "), "");
  EXPECT_EQ(release_notes_text("\n Fixes.\n"), "\n\nFixes.");
}

}  // namespace
}  // namespace vorlin::updater
