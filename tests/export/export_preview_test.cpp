/*
 * Checks how a stored export page reaches its print window. serve_export_preview finds the page by
 * the id in the request path, answer_export_preview first requires that the asking window is the
 * one labelled for that id, and export_preview_policy derives the Content-Security-Policy from the
 * page's own text. A refusal looks the same whatever its cause, which expect_not_found pins down.
 */
#include "export/export_preview.h"

#include <gtest/gtest.h>

#include "export/preview_policy.h"
#include "export/print_export.h"

namespace vorlin::exports {
namespace {

constexpr const char* kId = "3f2c9a1e-8b4d-4c6e-9f00-1a2b3c4d5e6f";

// Gives the first header with exactly this name. The marker for an absent header lets a test
// compare against it directly.
std::string header(const shell::UriSchemeResponse& answer, std::string_view name) {
  for (const auto& [key, value] : answer.headers) {
    if (key == name) return value;
  }
  return "<none>";
}

// A refused request carries no policy and no content type, and must not be cached, since the same
// address may be valid at another time.
void expect_not_found(const shell::UriSchemeResponse& answer) {
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.body, "Export not found");
  EXPECT_EQ(header(answer, "Cache-Control"), "no-store");
  EXPECT_EQ(header(answer, "Content-Security-Policy"), "<none>");
  EXPECT_TRUE(answer.content_type.empty());
}

shell::UriSchemeRequest request_from(std::string window, std::string path) {
  shell::UriSchemeRequest request;
  request.method = "GET";
  request.path = std::move(path);
  // Built from request.path because the path parameter has already been moved from.
  request.uri = "export-preview://localhost" + request.path;
  request.window_label = std::move(window);
  return request;
}

class ExportPreview : public testing::Test {
 protected:
  ExportPreview() { previews_.store(kId, "<h1>Guide</h1>"); }
  PreviewState previews_;
};

TEST_F(ExportPreview, AStoredPageIsServedWithItsPolicyAndNoCaching) {
  // Extra leading slashes are dropped before the lookup.
  for (const std::string& path : {std::string("/") + kId, std::string("///") + kId}) {
    const auto answer = serve_export_preview(previews_, path);
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.body, "<h1>Guide</h1>");
    EXPECT_EQ(answer.content_type, "text/html; charset=utf-8");
    ASSERT_EQ(answer.headers.size(), 2U);
    EXPECT_EQ(answer.headers[0].first, "Cache-Control");
    EXPECT_EQ(answer.headers[0].second, "no-store");
    EXPECT_EQ(answer.headers[1].first, "Content-Security-Policy");
    EXPECT_EQ(answer.headers[1].second, export_preview_policy("<h1>Guide</h1>"));
  }
}

TEST(ExportPreviewPolicy, OnlyTheHeadsOwnScriptsRunAndImagesComeFromThePage) {
  const std::string page =
      "<!doctype html><html><head><script>a</script>\n<SCRIPT>b</script></head>"
      "<body><script>fetch('http://127.0.0.1/leak')</script><img src=\".env\"></body></html>";
  // Each source is the Base64 SHA-256 of the text between the tags, here "a" and "b". The
  // upper-case tag is recognised too, while the script in the body contributes no hash and is
  // therefore blocked.
  EXPECT_EQ(head_script_sources(page),
            "'sha256-ypeBEsobvcr6wjGzmiPcTaeG7/gUfE5yuYB3ha/uSLs=' "
            "'sha256-PiPoFgA5WUoziU9lZOGxNIu9egCI1CxKy3PurtWcAJ0='");
  const std::string policy = export_preview_policy(page);
  EXPECT_NE(
      policy.find("script-src 'sha256-ypeBEsobvcr6wjGzmiPcTaeG7/gUfE5yuYB3ha/uSLs=' 'sha256-"),
      std::string::npos);
  EXPECT_EQ(policy.find("script-src 'unsafe-inline'"), std::string::npos);
  // Only inline image data is allowed, so the page's relative ".env" image cannot be loaded.
  EXPECT_NE(policy.find("img-src data: blob:;"), std::string::npos);
  for (const char* directive : {"default-src 'none'", "frame-src 'none'", "object-src 'none'",
                                "form-action 'none'", "base-uri 'none'"}) {
    EXPECT_NE(policy.find(directive), std::string::npos) << directive;
  }
  // Without a script in the head the directive still appears, as 'none'.
  EXPECT_NE(export_preview_policy("<p>no script</p>").find("script-src 'none';"),
            std::string::npos);
}

TEST_F(ExportPreview, UnknownIdsAndEmptyPathsAreNotFound) {
  // The last path is the beginning of the stored id: only the whole id matches.
  for (const char* path : {"/", "", "/not-an-id", "/3f2c9a1e"}) {
    SCOPED_TRACE(path);
    expect_not_found(serve_export_preview(previews_, path));
  }
  previews_.remove(kId);
  expect_not_found(serve_export_preview(previews_, std::string("/") + kId));
}

TEST_F(ExportPreview, OnlyThePrintWindowOfThatIdIsServed) {
  const std::string path = std::string("/") + kId;
  EXPECT_EQ(
      answer_export_preview(previews_, request_from(std::string("print-") + kId, path)).status,
      200);
  // The bare id is refused as well, because the label needs its "print-" prefix.
  for (const std::string& window :
       {std::string("main"), std::string(""), std::string("print-other"), std::string(kId)}) {
    SCOPED_TRACE(window);
    expect_not_found(answer_export_preview(previews_, request_from(window, path)));
  }
  // Another print window asking for this page is refused as well.
  previews_.store("other", "<p>other</p>");
  expect_not_found(answer_export_preview(previews_, request_from("print-other", path)));
}

}  // namespace
}  // namespace vorlin::exports
