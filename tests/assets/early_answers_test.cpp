/*
 * Checks the answers made ready before the page asks for them: which keys are picked from the
 * start page, how PreparedAnswers hands them out, and that a served answer equals one computed on
 * request. prepare_answers fills in the keys that were named at construction, and take gives each
 * out once at most. When nothing is ready, serve_app_request computes the answer itself, so
 * preparation may change the timing but never the content.
 */
#include "assets/early_answers.h"

#include <gtest/gtest.h>

#include "support/memory_table.h"

namespace vorlin::assets {
namespace {

using Keys = std::vector<std::string>;

// Everything the scheme handler sends: body, type and policy.
void expect_same_answer(const ServedAsset& got, const ServedAsset& today) {
  EXPECT_EQ(got.key, today.key);
  EXPECT_EQ(got.body, today.body);
  EXPECT_EQ(got.content_type, today.content_type);
  EXPECT_EQ(got.content_security_policy, today.content_security_policy);
}

// The lists are compared in order: the page comes first, then its files.
TEST(FirstRequestKeys, TheFixturePageNamesItsScriptAndStyleSheetButNotItsIcon) {
  EXPECT_EQ(first_request_keys(embedded_table()),
            (Keys{"/index.html", "/assets/index-Fx7aB2cD.js", "/assets/index-Qw3rT5yU.css"}));
}

// The page names the entry, vendor and style files; its icon is left out, and so is "gone-D4.js",
// which the table does not hold. The entry then adds "app-E5.js" and "app-F6.css" from its preload
// list, while "vendor-C3.js", named by both, appears once.
TEST(FirstRequestKeys, TheEntryAddsItsImportsAndPreloadListOnce) {
  const std::string page =
      R"(<link rel="icon" href="/favicon.svg"><script type="module" src="/assets/entry-A1.js">)"
      R"(</script><link rel="modulepreload" href="/assets/vendor-C3.js">)"
      R"(<link rel="stylesheet" href="/assets/style-B2.css"><script src="/assets/gone-D4.js">)";
  // As Vite writes it: the preload list relative to the root, imports relative to the script.
  const std::string entry =
      R"(const __vite__mapDeps=(i,m=__vite__mapDeps,d=(m.f||(m.f=["assets/app-E5.js",)"
      R"("assets/app-F6.css"])))=>i.map(i=>d[i]);import{a as b}from"./vendor-C3.js";)"
      R"(b.jsx=1;__vitePreload(()=>import("./app-E5.js"),__vite__mapDeps([0,1]));)";
  // "deep-G7.js" is named only inside "app-E5.js", and "later-H8.js" by no file at all. Both are
  // in the table to show that being embedded is not enough to be picked.
  testing_support::MemoryTable memory(
      testing_support::MemoryTable::Files{{"/index.html", page},
                                          {"/favicon.svg", "<svg/>"},
                                          {"/assets/entry-A1.js", entry},
                                          {"/assets/vendor-C3.js", "export const a={};"},
                                          {"/assets/style-B2.css", "body{}"},
                                          {"/assets/app-E5.js", R"(import"./deep-G7.js";)"},
                                          {"/assets/app-F6.css", "p{}"},
                                          {"/assets/deep-G7.js", "export{};"},
                                          {"/assets/later-H8.js", "export{};"}});
  // Only the page's scripts are read: what the page's chunk imports comes later.
  EXPECT_EQ(first_request_keys(memory.table()),
            (Keys{"/index.html", "/assets/entry-A1.js", "/assets/vendor-C3.js",
                  "/assets/style-B2.css", "/assets/app-E5.js", "/assets/app-F6.css"}));
}

// The table is not empty here, but without a start page there is nothing to read names from.
TEST(FirstRequestKeys, NoneWithoutAStartPage) {
  testing_support::MemoryTable memory(testing_support::MemoryTable::Files{{"/app.js", "1;"}});
  EXPECT_TRUE(first_request_keys(memory.table()).empty());
}

// The asked text must be an exact key of the fixture table, because the test looks its file up
// directly, without the fallbacks of a request path.
struct HandOutCase {
  const char* name;
  bool prepared_before_asking;
  const char* asked;
  bool handed_out;  // the first request gets the prepared answer
};

void PrintTo(const HandOutCase& c, std::ostream* os) {
  *os << c.name;
}

class PreparedHandOut : public testing::TestWithParam<HandOutCase> {};

// Asks for one key three times. The first take may hand out the prepared answer, the second must
// find nothing even after preparing again, and the last request goes through the server, which
// then has to compute its answer.
TEST_P(PreparedHandOut, EachAnswerGoesOutOnceAndEveryRequestIsAnsweredAsToday) {
  const HandOutCase& c = GetParam();
  const EmbeddedTable& table = embedded_table();
  const config::AppConfig& config = config::app_config();
  const Keys keys{"/index.html", "/assets/index-Fx7aB2cD.js"};
  PreparedAnswers answers(keys);
  if (c.prepared_before_asking) prepare_answers(table, config, keys, answers);

  const EmbeddedFile* file = find_file(table, c.asked);
  ASSERT_NE(file, nullptr);
  // Computed without any preparation, as the reference for both comparisons below.
  const std::optional<ServedAsset> today = answer_file(table, config, *file);
  ASSERT_TRUE(today);

  // Counts as the request for this key even when it returns nothing, which is why the later
  // preparation is not kept.
  std::optional<ServedAsset> first = answers.take(c.asked);
  EXPECT_EQ(first.has_value(), c.handed_out);
  if (first) expect_same_answer(*first, *today);

  // An answer that comes after its request is not kept.
  prepare_answers(table, config, keys, answers);
  EXPECT_FALSE(answers.take(c.asked));

  const std::optional<ServedAsset> served = serve_app_request(table, config, c.asked, &answers);
  ASSERT_TRUE(served);
  expect_same_answer(*served, *today);
}

// The key in the last case is unknown only to the list of awaited keys; the table does hold that
// file.
INSTANTIATE_TEST_SUITE_P(
    Fixture, PreparedHandOut,
    testing::Values(HandOutCase{"ready page", true, "/index.html", true},
                    HandOutCase{"ready script", true, "/assets/index-Fx7aB2cD.js", true},
                    HandOutCase{"not ready", false, "/index.html", false},
                    HandOutCase{"unknown key", true, "/assets/chunk-Ab12Cd34.js", false}));

TEST(PreparedHandOut, AnUnknownKeyLeavesTheOthersReady) {
  const Keys keys{"/index.html"};
  PreparedAnswers answers(keys);
  prepare_answers(embedded_table(), config::app_config(), keys, answers);
  EXPECT_FALSE(answers.take("/favicon.svg"));
  // Not wanted because its answer is already there, although nobody has asked for it yet.
  EXPECT_FALSE(answers.wanted("/index.html"));
  EXPECT_TRUE(answers.take("/index.html"));
  EXPECT_FALSE(answers.take("/index.html"));
}

// A key is wanted while it is awaited, not yet prepared and not yet asked for. Asking too early
// settles that one key and leaves the other wanted.
TEST(PreparedHandOut, OnlyAwaitedAndUnaskedKeysAreWanted) {
  PreparedAnswers answers(Keys{"/index.html", "/assets/index-Fx7aB2cD.js"});
  EXPECT_TRUE(answers.wanted("/index.html"));
  EXPECT_FALSE(answers.wanted("/favicon.svg"));
  EXPECT_FALSE(answers.take("/index.html"));  // asked before it was ready
  EXPECT_FALSE(answers.wanted("/index.html"));
  EXPECT_TRUE(answers.wanted("/assets/index-Fx7aB2cD.js"));
}

// Whether the thread is done or not when the page asks, each answer is today's.
TEST(EarlyAnswers, RequestsGetTodaysAnswersWhileTheThreadRuns) {
  const EmbeddedTable& table = embedded_table();
  const config::AppConfig& config = config::app_config();
  EarlyAnswers early(table, config);
  // "/" and "/index.html" end at the same key, so the second of them cannot get a prepared answer
  // and must be computed. The icon is not among the first keys, so it is computed as well.
  for (const char* request : {"/", "/assets/index-Fx7aB2cD.js", "/assets/index-Qw3rT5yU.css",
                              "/favicon.svg", "/index.html"}) {
    const std::optional<ServedAsset> served =
        serve_app_request(table, config, request, &early.answers());
    const std::optional<ServedAsset> today = serve_app_request(table, config, request);
    ASSERT_TRUE(served && today) << request;
    expect_same_answer(*served, *today);
  }
}

}  // namespace
}  // namespace vorlin::assets
