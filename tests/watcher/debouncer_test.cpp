/*
 * Drives the debouncer by hand on a fake clock, so no test sleeps. Changes and errors are fed in,
 * the clock is moved, and a tick hands what is due to a handler that records it. The scripts check
 * the timing and grouping of batches step by step; the later tests cover constant rewriting, the
 * queue on its own, a given tick rate and a handler that throws.
 */
#include "watcher/debouncer.h"

#include <gtest/gtest.h>

#include <optional>
#include <variant>

namespace vorlin::watcher {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Time moves only through advance, so a step of 300 ms is exact. The debouncer has to see later
// advances, so the clock is declared before it and outlives it.
class FakeClock final : public Clock {
 public:
  time_point now() const override { return now_; }
  void advance(std::chrono::milliseconds step) { now_ += step; }

 private:
  time_point now_{};
};

WatchEvent ev(EventKind kind, std::vector<fs::path> paths) {
  return {kind, std::move(paths)};
}

// One step of a script: advance the clock, report changes or an error, then tick.
struct Step {
  // Counted from the previous step, not from the start of the script.
  std::chrono::milliseconds advance{0};
  std::vector<WatchEvent> changes{};
  // Null reports no error in this step.
  const char* error = nullptr;
  // What the tick delivers: each batch as its events, or as its error messages.
  std::vector<std::vector<WatchEvent>> events{};
  // Left empty, events and errors demand that the tick delivers nothing of that sort.
  std::vector<std::vector<std::string>> errors{};
};

struct DebounceCase {
  const char* name;
  std::vector<Step> steps;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name
// instead of its raw bytes.
void PrintTo(const DebounceCase& row, std::ostream* out) {
  *out << row.name;
}

class DebouncerScript : public testing::TestWithParam<DebounceCase> {};

TEST_P(DebouncerScript, DeliversEachPathOnceItHasBeenQuietForTheWindow) {
  FakeClock clock;
  std::vector<DebouncedBatch> delivered;
  Debouncer debouncer(300ms, std::nullopt, clock,
                      [&](const DebouncedBatch& batch) { delivered.push_back(batch); });
  // Without a given rate, the debouncer ticks four times per window: 300 / 4 = 75 ms.
  EXPECT_EQ(debouncer.tick_rate(), 75ms);

  int number = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(number++));
    clock.advance(step.advance);
    if (!step.changes.empty()) debouncer.on_changes(step.changes);
    if (step.error != nullptr) debouncer.on_error({step.error});
    // Clearing just before the tick limits the comparison to what this tick delivers.
    delivered.clear();
    debouncer.tick();

    std::vector<std::vector<WatchEvent>> events{};
    std::vector<std::vector<std::string>> errors{};
    // A batch holds either events or errors. The two sorts are collected apart, so their order
    // relative to each other within one tick is not checked.
    for (const auto& batch : delivered) {
      if (const auto* changes = std::get_if<std::vector<WatchEvent>>(&batch)) {
        events.push_back(*changes);
      } else {
        std::vector<std::string> messages;
        for (const auto& failure : std::get<std::vector<WatchError>>(batch)) {
          messages.push_back(failure.message);
        }
        errors.push_back(messages);
      }
    }
    EXPECT_EQ(events, step.events);
    EXPECT_EQ(errors, step.errors);
  }
}

using K = EventKind;
const WatchEvent a_modified = ev(K::modify, {"/p/a.md"});
const WatchEvent b_created = ev(K::create, {"/p/b.md"});

// Times add up over the steps. In the second row the changes come at 0 and 200 ms, so the tick at
// 400 finds only 200 ms of quiet and delivery waits until 500. In the row of the path that keeps
// changing, no gap exceeds 250 ms, yet the tick at 1000 delivers; the change at 1250 then starts
// afresh and is due at 1550. Where a path is held once, the removal replaces the modification but
// keeps its place before b, and the access events change nothing.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DebouncerScript,
    testing::Values(
        DebounceCase{"quiet_for_the_window",
                     {Step{0ms, {a_modified}}, Step{225ms}, Step{75ms, {}, nullptr, {{a_modified}}},
                      Step{75ms}}},
        DebounceCase{"each_change_restarts_the_path_s_window",
                     {Step{0ms, {a_modified}}, Step{200ms, {ev(K::modify, {"/p/a.md"})}},
                      Step{200ms}, Step{100ms, {}, nullptr, {{a_modified}}}}},
        DebounceCase{
            "paths_are_debounced_apart",
            {Step{0ms, {a_modified}}, Step{150ms, {b_created}},
             Step{150ms, {}, nullptr, {{a_modified}}}, Step{150ms, {}, nullptr, {{b_created}}}}},
        DebounceCase{
            "due_paths_share_one_batch_in_arrival_order",
            {Step{0ms, {b_created, a_modified, ev(K::remove, {"/p/c.md"})}},
             Step{300ms, {}, nullptr, {{b_created, a_modified, ev(K::remove, {"/p/c.md"})}}}}},
        DebounceCase{"a_path_is_held_once_with_its_latest_change",
                     {Step{0ms,
                           {a_modified, a_modified, ev(K::access, {"/p/a.md"}), b_created,
                            ev(K::remove, {"/p/a.md"}), ev(K::access, {"/p/b.md"})}},
                      Step{300ms, {}, nullptr, {{ev(K::remove, {"/p/a.md"}), b_created}}}}},
        DebounceCase{"a_path_that_keeps_changing_is_due_a_second_after_its_first_change",
                     {Step{0ms, {a_modified}}, Step{250ms, {a_modified}}, Step{250ms, {a_modified}},
                      Step{250ms, {a_modified}}, Step{250ms, {a_modified}, nullptr, {{a_modified}}},
                      Step{250ms, {a_modified}}, Step{300ms, {}, nullptr, {{a_modified}}}}},
        // A temporary file renamed over a document: the rename holds back the temporary
        // file's own changes, so both go in one batch.
        DebounceCase{"rename_holds_back_its_old_name",
                     {Step{0ms, {ev(K::create, {"/p/.a.md.1.tmp"})}},
                      Step{250ms, {ev(K::modify, {"/p/.a.md.1.tmp", "/p/a.md"})}}, Step{75ms},
                      Step{225ms,
                           {},
                           nullptr,
                           {{ev(K::create, {"/p/.a.md.1.tmp"}),
                             ev(K::modify, {"/p/.a.md.1.tmp", "/p/a.md"})}}}}},
        DebounceCase{"errors_go_at_the_next_tick",
                     {Step{0ms, {a_modified}, "queue overflow", {}, {{"queue overflow"}}},
                      Step{0ms}, Step{300ms, {b_created}, "limit", {{a_modified}}, {{"limit"}}},
                      Step{300ms, {}, nullptr, {{b_created}}}}}),
    [](const testing::TestParamInfo<DebounceCase>& row) { return std::string(row.param.name); });

// A generator rewriting a file every 100 ms: each change reaches the handler within the longest
// delay plus one tick, and the queue never holds more than the one path.
TEST(Debouncer, AFileRewrittenFasterThanTheWindowIsStillReportedEverySecond) {
  FakeClock clock;
  std::vector<Clock::time_point> deliveries;
  std::size_t delivered_events = 0;
  Debouncer debouncer(300ms, std::nullopt, clock, [&](const DebouncedBatch& batch) {
    deliveries.push_back(clock.now());
    delivered_events += std::get<std::vector<WatchEvent>>(batch).size();
  });
  const auto start = clock.now();
  // The time of the oldest change not yet delivered; empty when nothing is waiting.
  auto unreported_since = std::optional<Clock::time_point>();
  std::chrono::milliseconds longest_wait{0};
  // Steps of 25 ms divide both the 100 ms between changes and the 75 ms between ticks, so neither
  // falls between two steps.
  for (auto elapsed = 0ms; elapsed <= 10s; elapsed += 25ms) {
    if (elapsed % 100ms == 0ms) {
      // Changes are added before the tick of the same instant, so a delivery at that moment covers
      // them too and the waiting time can be reset.
      debouncer.on_changes({a_modified, ev(K::access, {"/p/a.md"})});
      if (!unreported_since) unreported_since = clock.now();
    }
    if (elapsed % debouncer.tick_rate() == 0ms) {
      const auto before = deliveries.size();
      debouncer.tick();
      if (deliveries.size() > before) {
        // A delivery implies a waiting change, so the optional holds a value here.
        longest_wait = std::max(longest_wait, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  clock.now() - *unreported_since));
        unreported_since.reset();
      }
    }
    clock.advance(25ms);
  }
  // A round takes at most 1000 ms of waiting plus up to 100 ms until the next change, so 10 s hold
  // at least nine.
  EXPECT_GE(deliveries.size(), 9u);
  EXPECT_LE(longest_wait, kMaxDebounceDelay + debouncer.tick_rate());
  // This bound is a fixed number and does not move with the constant above.
  EXPECT_LE(longest_wait, std::chrono::milliseconds(1000));
  EXPECT_EQ(delivered_events, deliveries.size());  // one event per delivery: the path, once
  // Even the first delivery must not come before one full window.
  EXPECT_GE(deliveries.front() - start, 300ms);
}

TEST(DebounceQueue, HoldsEachPathOnceHoweverOftenItChanges) {
  // The queue takes the time as an argument, so it needs no clock.
  DebounceQueue queue(300ms);
  const Clock::time_point now{};
  for (int i = 0; i < 12000; ++i) {
    // Access events alternate with the modifications: they must neither add an entry nor replace
    // the modification that is waiting.
    queue.add(i % 2 == 0 ? a_modified : ev(K::access, {"/p/a.md"}), now);
  }
  EXPECT_EQ(queue.pending_paths(), 1u);
  const auto batches = queue.take_due(now + 300ms);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(std::get<std::vector<WatchEvent>>(batches.front()), std::vector{a_modified});
}

TEST(Debouncer, ATickRateCanBeGiven) {
  FakeClock clock;
  // The given 10 ms replaces the quarter of the window used otherwise.
  Debouncer debouncer(300ms, 10ms, clock, [](const DebouncedBatch&) {});
  EXPECT_EQ(debouncer.tick_rate(), 10ms);
}

TEST(Debouncer, AHandlerThatThrowsDoesNotStopDelivery) {
  FakeClock clock;
  int calls = 0;
  Debouncer debouncer(300ms, std::nullopt, clock, [&](const DebouncedBatch&) {
    ++calls;
    // If the exception left tick, it would end the test here; the second change must still reach
    // the handler.
    throw std::runtime_error("page gone");
  });
  debouncer.on_changes({a_modified});
  clock.advance(300ms);
  debouncer.tick();
  debouncer.on_changes({b_created});
  clock.advance(300ms);
  debouncer.tick();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace vorlin::watcher
