/*
 * Checks the command that returns a project file as a MIME type and Base64 text. A table calls
 * read_markdown_asset directly on the projects of the shared fixture, a larger file tests the
 * encoding across read chunks, and the last test goes through the route with JSON arguments.
 * Failures of the command carry a message and a status, while bad arguments are rejected before it
 * with a plain string.
 */
#include "project_assets/asset_commands.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <memory>

#include "project_assets/asset_fixture.h"
#include "support/fake_app_handle.h"

namespace vorlin::project_assets {
namespace {

using testing::AssetProjects;

// One row of the table. A null mime marks an expected failure and decides how result is read;
// status is compared only then, so the successful rows leave it at 0.
struct CommandCase {
  const char* name;
  // Without an id the first enabled project is used, which skips "off" and gives p1.
  std::optional<std::string> project_id;
  const char* path;
  const char* mime;    // nullptr for a failure
  const char* result;  // the Base64, or the error message
  std::uint16_t status;
};

class ReadMarkdownAsset : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ReadMarkdownAsset, AnswersAssetDataOrTheStepsError) {
  const CommandCase& c = GetParam();
  const AssetProjects projects;
  const projects::AppState state(projects.registry());
  const auto answer = read_markdown_asset(state, c.project_id, c.path);
  if (c.mime != nullptr) {
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer->mime, c.mime);
    EXPECT_EQ(answer->base64, c.result);
  } else {
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().message, c.result);
    EXPECT_EQ(answer.error().status, c.status);
  }
}

// The row path_not_decoded asks for "%2541" and must get the file with exactly that name, "twice
// encoded name"; one decoding would lead to "%41" and its "percent name". An empty file is a
// success with empty Base64.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadMarkdownAsset,
    ::testing::Values(
        CommandCase{"first_enabled", std::nullopt, "images/logo.PNG", "image/png",
                    "bG9nbyBieXRlcw==", 0},
        CommandCase{"by_id", "p2", "img.png", "image/png", "dHdvIGltZw==", 0},
        CommandCase{"zero_bytes", "p1", "empty.png", "image/png", "", 0},
        CommandCase{"path_not_decoded", "p1", "%2541", "application/octet-stream",
                    "dHdpY2UgZW5jb2RlZCBuYW1l", 0},
        CommandCase{"unknown_project", "nope", "img.png", nullptr, "Project not found: nope", 404},
        CommandCase{"dot_dot", std::nullopt, "../outside/secret.png", nullptr, "Access denied",
                    403},
        CommandCase{"blank", std::nullopt, "  ", nullptr, "No asset path provided", 400},
        CommandCase{"folder", std::nullopt, "images", nullptr, "Requested path is not a file", 400},
        CommandCase{"missing", std::nullopt, "gone.png", nullptr, "Asset not found", 404}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ReadMarkdownAssetBase64, SpansManyChunksWithPaddingOnlyAtTheEnd) {
  const AssetProjects projects;
  // Larger than one read chunk and not a multiple of 3, with every byte value.
  std::string bytes(3 * 64 * 1024 * 2 + 1001, '\0');
  // 7 and 256 share no factor, so each run of 256 bytes holds every value once. The length is
  // 393216 + 1001 = 394217, which leaves 2 bytes after the last full group of 3 and so exactly one
  // "=" at the end.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  {
    // The inner block closes the stream, and so flushes it, before the file is read.
    std::ofstream out(projects.folder() / "big.bin", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const projects::AppState state(projects.registry());
  const auto answer = read_markdown_asset(state, std::nullopt, "big.bin");
  ASSERT_TRUE(answer) << answer.error().message;

  // The buffer has just the expected size: a longer result does not fit and makes the decoder
  // fail, and a shorter one is cut to its length below and fails the comparison.
  std::string decoded(bytes.size(), '\0');
  std::size_t decoded_length = 0;
  // The strict decoder refuses padding anywhere but at the end.
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(),
                              answer->base64.data(), answer->base64.size(), nullptr,
                              &decoded_length, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  decoded.resize(decoded_length);
  EXPECT_EQ(decoded, bytes);
}

TEST(ReadMarkdownAssetAnswer, ListsMimeBeforeBase64) {
  // Comparing the dumped text also fixes the order of the members.
  EXPECT_EQ(to_json(AssetData{"image/png", "AA=="}).dump(),
            R"({"mime":"image/png","base64":"AA=="})");
}

TEST(ReadMarkdownAssetRoute, IsAsyncAndTakesItsArguments) {
  const AssetProjects projects;
  shell::CommandRoutes routes;
  add_asset_commands(routes);
  const shell::CommandRoute* route = routes.find("read_markdown_asset");
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->mode, shell::CommandMode::async);

  shell::ManagedState state;
  state.manage(std::make_shared<projects::AppState>(projects.registry()));
  testing_support::FakeAppHandle app;

  // A null projectId counts as none given, so this reads p1's "img bytes".
  const shell::Reply ok = route->handler(shell::CommandCall(
      "read_markdown_asset", Json{{"projectId", nullptr}, {"path", "img.png"}}, state, app));
  ASSERT_TRUE(ok) << ok.error().dump();
  EXPECT_EQ((*ok)["mime"], "image/png");
  EXPECT_EQ((*ok)["base64"], "aW1nIGJ5dGVz");

  const shell::Reply failed = route->handler(
      shell::CommandCall("read_markdown_asset", Json{{"path", "missing.png"}}, state, app));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().dump(), R"({"error":"Asset not found","status":404})");

  // A missing path is an argument error, so the reply is a string and not an object with error and
  // status.
  const shell::Reply no_path = route->handler(
      shell::CommandCall("read_markdown_asset", Json{{"projectId", "p1"}}, state, app));
  ASSERT_FALSE(no_path);
  EXPECT_TRUE(no_path.error().is_string());
}

}  // namespace
}  // namespace vorlin::project_assets
