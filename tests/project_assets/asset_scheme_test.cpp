/*
 * Tests how a request path becomes a response with a project's file. serve_project_asset splits
 * the path into project id and file path and answers with an opened file or a JSON error, and
 * asset_mime_type picks the content type from the name. AssetService runs the same work on a
 * bounded pool of threads and hands the response to a callback. The last test replaces the
 * function that starts the work, to show that a failed start is still answered.
 */
#include "project_assets/asset_scheme.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <future>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "project_assets/asset_fixture.h"
#include "project_assets/asset_service.h"
#include "project_assets/mime_types.h"

namespace vorlin::project_assets {
namespace {

using testing::AssetProjects;

struct SchemeCase {
  const char* name;
  // Id and file path travel as one percent-encoded piece that is decoded once.
  // "/p1%2Fimages%2Flogo.PNG" gives "p1/images/logo.PNG": the text before the first slash is the
  // id and the rest is the path. With no slash, as in "/logo.png", the whole text is the path and
  // the first enabled project is used.
  const char* request_path;
  std::uint16_t status;
  const char* content_type;
  std::string body;  // the file's bytes, or the JSON error text
};

std::string header(const AssetResponse& response, std::string_view name) {
  for (const auto& [key, value] : response.headers) {
    if (key == name) return value;
  }
  return "(absent)";
}

// Gives either kind of body as text. Draining moves the opened file's read position to its end.
std::string body_text(const AssetResponse& response) {
  if (const auto* text = std::get_if<std::string>(&response.body)) return *text;
  return testing::drain(std::get<AssetFile>(response.body));
}

class ProjectAssetScheme : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ProjectAssetScheme, AnswersStatusTypeAndBody) {
  const SchemeCase& c = GetParam();
  const AssetProjects projects;
  const AssetResponse response = serve_project_asset(projects.registry(), c.request_path);
  EXPECT_EQ(response.status, c.status);
  EXPECT_EQ(response.content_type, c.content_type);
  // Expected on errors as well as on files.
  EXPECT_EQ(header(response, "Cache-Control"), "no-cache");
  EXPECT_EQ(body_text(response), c.body);
  if (const auto* file = std::get_if<AssetFile>(&response.body)) {
    // The size announced for the file has to match the bytes that were actually read from it.
    EXPECT_EQ(file->size, c.body.size());
  }
}

constexpr const char* kJson = "application/json";
constexpr const char* kPng = "image/png";
// The answer for names without an extension and for extensions that are not known.
constexpr const char* kOctets = "application/octet-stream";
constexpr const char* kText = "text/plain; charset=utf-8";

// "%2541" must give "%41" and its "percent name"; a second decoding would reach "A" and its
// "letter A". A ".." is refused even where the path would stay inside the project, and so is a
// link that leads out, while a link within the project is followed. Opening a FIFO for reading can
// block until a writer appears, so it has to be turned away first. The byte %FF is not valid UTF-8
// and shows up as U+FFFD, EF BF BD, so that the message can be written as JSON.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectAssetScheme,
    ::testing::Values(
        SchemeCase{"id_and_nested_path", "/p1%2Fimages%2Flogo.PNG", 200, kPng, "logo bytes"},
        SchemeCase{"other_project", "/p2%2Fimg.png", 200, kPng, "two img"},
        SchemeCase{"empty_id_is_first_enabled", "/%2Fimg.png", 200, kPng, "img bytes"},
        SchemeCase{"no_slash_no_id", "/logo.png", 200, kPng, "top logo"},
        SchemeCase{"leading_slashes_dropped", "///p1%2Flogo.png", 200, kPng, "top logo"},
        SchemeCase{"unencoded_slashes", "/p1/images/logo.PNG", 200, kPng, "logo bytes"},
        SchemeCase{"decoded_once", "/p1%2F%2541", 200, kOctets, "percent name"},
        SchemeCase{"decoded_once_no_id", "/%2541", 200, kOctets, "percent name"},
        SchemeCase{"encoded_blank", "/p1%2Fa%20b.png", 200, kPng, "with a blank"},
        SchemeCase{"stray_percent_kept", "/p1%2F100%zz.png", 200, kPng, "stray percent"},
        SchemeCase{"link_inside", "/p1%2Finside-link.png", 200, kPng, "logo bytes"},
        SchemeCase{"zero_bytes", "/p1%2Fempty.png", 200, kPng, ""},
        SchemeCase{"txt", "/p1%2Fnotes.txt", 200, kText, "notes"},
        SchemeCase{"log", "/p1%2Frun.log", 200, kText, "log"},
        SchemeCase{"csv", "/p1%2Fdata.csv", 200, kText, "a,b"},
        SchemeCase{"upper_case_json", "/p1%2Fdata.JSON", 200, kJson, "{}"},
        SchemeCase{"jpeg", "/p1%2Fphoto.jpeg", 200, "image/jpeg", "jpeg"},
        SchemeCase{"last_extension_only", "/p1%2Farchive.tar.gz", 200, kOctets, "gz"},
        SchemeCase{"no_extension", "/p1%2FREADME", 200, kOctets, "readme"},
        SchemeCase{"dotfile", "/p1%2F.png", 200, kOctets, "dotfile"},
        SchemeCase{"dot_dot", "/p1%2F..%2Foutside%2Fsecret.png", 403, kJson,
                   R"({"error":"Access denied"})"},
        SchemeCase{"dot_dot_staying_inside", "/p1%2Fimages%2F..%2Fimg.png", 403, kJson,
                   R"({"error":"Access denied"})"},
        SchemeCase{"absolute", "/p1%2F%2Fetc%2Fhostname", 403, kJson,
                   R"({"error":"Access denied"})"},
        SchemeCase{"backslash_root", "/p1%2F%5Cetc%5Chostname", 403, kJson,
                   R"({"error":"Access denied"})"},
        SchemeCase{"link_leading_out", "/p1%2Foutside.png", 403, kJson,
                   R"({"error":"Access denied"})"},
        SchemeCase{"unknown_project", "/nope%2Fimg.png", 404, kJson,
                   R"({"error":"Project not found: nope"})"},
        SchemeCase{"disabled_project", "/off%2Fimg.png", 400, kJson,
                   R"({"error":"Project is disabled: off"})"},
        SchemeCase{"missing_file", "/p1%2Fmissing.png", 404, kJson,
                   R"({"error":"Asset not found"})"},
        SchemeCase{"folder", "/p1%2Fimages", 400, kJson,
                   R"({"error":"Requested path is not a file"})"},
        SchemeCase{"fifo_never_opened", "/p1%2Fpipe.png", 400, kJson,
                   R"({"error":"Requested path is not a file"})"},
        SchemeCase{"blank_path", "/p1%2F%20%09", 400, kJson,
                   R"({"error":"No asset path provided"})"},
        SchemeCase{"empty_path", "/", 400, kJson, R"({"error":"No asset path provided"})"},
        SchemeCase{"quote_in_message_escaped", "/a%22b%2Fx.png", 404, kJson,
                   R"({"error":"Project not found: a\"b"})"},
        SchemeCase{"invalid_utf8_replaced", "/%FF%2Fx.png", 404, kJson,
                   "{\"error\":\"Project not found: \xEF\xBF\xBD\"}"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ProjectAssetSchemeRegistry, NoEnabledProjectIsAnswered) {
  testing_support::TempDir dir;
  // The folder holds no projects.json: a missing registry counts as one without projects, not as a
  // read error.
  const AssetResponse response = serve_project_asset(dir / "projects.json", "/img.png");
  EXPECT_EQ(response.status, 400);
  EXPECT_EQ(std::get<std::string>(response.body), R"({"error":"No enabled projects available"})");
}

struct MimeCase {
  const char* path;
  const char* mime;
};

class AssetMimeType : public ::testing::TestWithParam<MimeCase> {};

TEST_P(AssetMimeType, FollowsTheFinalNamesExtension) {
  EXPECT_EQ(asset_mime_type(GetParam().path), GetParam().mime);
}

// Case does not matter, and only the last path component counts, so "dir.png/README" has no
// extension. A leading dot alone starts none, but ".hidden.svg" has a second dot that does. The
// tests are named by index because GoogleTest allows only letters, digits and underscores in such
// names.
INSTANTIATE_TEST_SUITE_P(Names, AssetMimeType,
                         ::testing::Values(MimeCase{"a/b/c.Jpg", "image/jpeg"},
                                           MimeCase{"icons/app.ico", "image/x-icon"},
                                           MimeCase{"clip.MOV", "video/quicktime"},
                                           MimeCase{"name.", kOctets},
                                           MimeCase{"dir.png/README", kOctets},
                                           MimeCase{"a/.hidden.svg", "image/svg+xml"},
                                           MimeCase{"..", kOctets}, MimeCase{"x.pngx", kOctets}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

TEST(ProjectAssetRequest, IsAnsweredOnAThreadOfThePool) {
  const AssetProjects projects;
  AssetService service(projects.registry(), 2);
  std::promise<std::pair<std::thread::id, AssetResponse>> answered;
  service.handle("/p1%2Fimg.png", [&](AssetResponse response) {
    answered.set_value({std::this_thread::get_id(), std::move(response)});
  });
  // Waits for the callback, so a request that is never answered would hang here instead of
  // failing.
  auto [thread, response] = answered.get_future().get();
  EXPECT_NE(thread, std::this_thread::get_id());
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(body_text(response), "img bytes");
}

// Hundreds of images at once: a few threads serve them all, and once closing no more start.
TEST(ProjectAssetRequest, ManyRequestsShareTheBoundedPoolAndAreRefusedOnceClosing) {
  const AssetProjects projects;
  AssetService service(projects.registry(), 3);
  // Guards the set of thread ids, which callbacks on several pool threads fill at once.
  std::mutex mutex;
  std::set<std::thread::id> threads;
  std::atomic<int> served = 0;
  std::promise<void> all;
  constexpr int kRequests = 300;
  for (int i = 0; i < kRequests; ++i) {
    service.handle("/p1%2Fimg.png", [&](AssetResponse response) {
      {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
      }
      // The atomic increment reaches 300 in exactly one callback, so the promise is set once;
      // setting it twice would throw. A response other than 200 is not counted, and the wait below
      // would then not end.
      if (response.status == 200 && ++served == kRequests) all.set_value();
    });
  }
  all.get_future().wait();
  // Read without the mutex: each callback adds its id before it counts itself, so the set is
  // complete once the last count has released the wait.
  EXPECT_LE(threads.size(), 3u);
  service.pool().close();
  AssetResponse refused;
  // There is no wait after this call, so the refusal has to reach the callback before handle
  // returns.
  service.handle("/p1%2Fimg.png", [&](AssetResponse response) { refused = std::move(response); });
  EXPECT_EQ(refused.status, 500);
  EXPECT_EQ(std::get<std::string>(refused.body), R"({"error":"The program is closing"})");
}

TEST(ProjectAssetRequest, AThreadThatCannotStartIsAnswered500) {
  const AssetProjects projects;
  int answers = 0;
  AssetResponse answer;
  // The arguments are the project lookup, the request path, the callback for the response and the
  // function that starts the work. The work never starts here, so the lookup's "unused" error must
  // not show up in the answer.
  handle_project_asset_request(
      [](const std::optional<std::string>&) -> shell::CommandResult<projects::Project> {
        return std::unexpected(shell::command_error(500, "unused"));
      },
      "/p1%2Fimg.png",
      [&](AssetResponse response) {
        ++answers;
        answer = std::move(response);
      },
      [](std::function<void()>) -> bool {
        // The exception std::thread throws when the system cannot give it another thread.
        throw std::system_error(EAGAIN, std::generic_category(), "thread");
      });
  // One answer exactly: the exception must neither escape nor lead to a second response.
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(answer.status, 500);
  EXPECT_EQ(answer.content_type, kJson);
  EXPECT_EQ(header(answer, "Cache-Control"), "no-cache");
  EXPECT_EQ(std::get<std::string>(answer.body), R"({"error":"failed to spawn thread"})");
}

}  // namespace
}  // namespace vorlin::project_assets
