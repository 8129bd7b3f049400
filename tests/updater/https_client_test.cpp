/*
 * Checks that a download is refused for an unsuitable address and gives up on a server that stays
 * silent. The second test needs a listener on the local machine, which lives as long as the test
 * and tells it which port to use.
 */
#include "updater/https_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace vorlin::updater {
namespace {

// A loopback listener that accepts connections and never says a word.
class SilentServer {
 public:
  // The address is zeroed and its port is left at 0, so the system picks a free one and parallel
  // runs do not collide. After listen the system completes connections by itself, so a client
  // connects and then waits for an answer that does not come.
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(fd_, 4);
    // Reads back the port that the system chose, in network byte order.
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(HttpsClient, OnlyHttpsAddresses) {
  // The last two have the right scheme but no host, and get the same answer as a wrong scheme.
  for (const char* url : {"http://127.0.0.1/latest.json", "file:///etc/passwd", "ftp://h/x",
                          "https://", "https:///x"}) {
    const auto answer = https_get(url, {}, {.max_bytes = 10});
    ASSERT_FALSE(answer) << url;
    EXPECT_EQ(answer.error().kind, UpdaterErrorKind::request);
    EXPECT_EQ(answer.error().text, "Only https addresses are allowed.");
  }
}

TEST(HttpsClient, AHungServerTimesOut) {
  SilentServer server;
  // The three time limits are all one second, so the test ends soon whichever of them fires first.
  HttpsLimits limits{.max_bytes = 1024,
                     .connect_timeout = std::chrono::seconds(1),
                     .total_timeout = std::chrono::seconds(1),
                     .stall_time = std::chrono::seconds(1)};
  const auto answer =
      https_get("https://127.0.0.1:" + std::to_string(server.port()) + "/latest.json", {}, limits);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().kind, UpdaterErrorKind::request);
  // Only the start is compared, so the detail behind it may vary.
  EXPECT_TRUE(answer.error().text.starts_with("The request failed: ")) << answer.error().text;
}

}  // namespace
}  // namespace vorlin::updater
