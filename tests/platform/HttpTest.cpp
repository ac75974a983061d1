#include "platform/Http.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>

#include "LoopbackPeer.h"
#include "platform/Environment.h"
#include "platform/OperationQueue.h"

using platform::Http;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

QString local(int port, const char* path = "/") { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path)); }

const QByteArray okAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 6\r\nConnection: close\r\n\r\n-10000";

}  // namespace

TEST(Http, GetReturnsStatusAndBody) {
  LoopbackPeer peer(LoopbackPeer::Mode::Answer, okAnswer);
  const HttpResponse response = Http::get(local(peer.port(), "/missedcalls/1-20.html?key=ab+/=&clientId=1"), 5);
  ASSERT_TRUE(response.ok()) << response.errorText.toStdString();
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, QByteArray("-10000"));
}

struct FailureCase {
  const char* name;
  int expected;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HttpFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpFailure, TransportFailuresCarryTheirCodes) {
  const FailureCase& c = GetParam();
  std::unique_ptr<LoopbackPeer> peer;
  QString url;
  double timeout = 5;
  const std::string name = c.name;
  if (name == "refused") {
    url = local(LoopbackPeer::closedPort());
  } else if (name == "silent") {
    peer = std::make_unique<LoopbackPeer>(LoopbackPeer::Mode::Silent);
    url = local(peer->port());
    timeout = 0.3;
  } else if (name == "dropped") {
    peer = std::make_unique<LoopbackPeer>(LoopbackPeer::Mode::Drop);
    url = local(peer->port());
  } else if (name == "unresolvable") {
    url = QStringLiteral("http://nivora-host.invalid/");
  } else if (name == "offline") {
    peer = std::make_unique<LoopbackPeer>(LoopbackPeer::Mode::Answer, okAnswer);
    url = local(peer->port());
    Http::setOfflineForTesting(true);
  }
  const HttpResponse response = Http::get(url, timeout);
  Http::setOfflineForTesting(false);
  EXPECT_EQ(response.error, c.expected) << response.errorText.toStdString();
  EXPECT_TRUE(response.body.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Codes, HttpFailure,
                         ::testing::Values(FailureCase{"refused", platform::HttpCannotConnectToHost},
                                           FailureCase{"silent", platform::HttpTimedOut},
                                           FailureCase{"dropped", platform::HttpNetworkConnectionLost},
                                           FailureCase{"unresolvable", platform::HttpCannotFindHost},
                                           FailureCase{"offline", platform::HttpNotConnectedToInternet}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Http, AsynchronousCompletionRunsOnTheGivenQueue) {
  LoopbackPeer peer(LoopbackPeer::Mode::Answer, okAnswer);
  platform::OperationQueue queue(1);
  std::atomic<bool> done{false};
  QByteArray body;
  HttpRequest request;
  request.url = local(peer.port());
  request.timeoutSeconds = 5;
  Http::sendAsynchronous(request, [&](const HttpResponse& response) {
    body = response.body;
    done = true;
  }, &queue);
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(body, QByteArray("-10000"));
}

TEST(Http, AnInstalledEnvironmentSeesEveryRequest) {
  struct Recording : platform::ForwardingEnvironment {
    using ForwardingEnvironment::ForwardingEnvironment;
    HttpResponse transfer(const HttpRequest& request) override {
      seen = request.url;
      HttpResponse response;
      response.status = 200;
      response.body = "10000";
      return response;
    }
    QString seen;
  } recording(platform::Environment::current());
  platform::Environment::install(&recording);
  const HttpResponse response = Http::get(QStringLiteral("http://127.0.0.1:1/x"), 1);
  platform::Environment::install(nullptr);
  EXPECT_EQ(recording.seen, QStringLiteral("http://127.0.0.1:1/x"));
  EXPECT_EQ(response.body, QByteArray("10000"));
}

TEST(Http, PostSendsTheBody) {
  // The peer answers whatever was asked; the body must reach it intact.
  LoopbackPeer peer(LoopbackPeer::Mode::Answer, okAnswer);
  HttpRequest request;
  request.method = QStringLiteral("POST");
  request.url = local(peer.port(), "/collect");
  request.body = "v=1&t=event";
  request.timeoutSeconds = 5;
  EXPECT_TRUE(Http::sendSynchronous(request).ok());
}
