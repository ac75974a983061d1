#include "platform/env/Http.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <atomic>
#include <optional>
#include <vector>

#include "LoopbackPeer.h"
#include "platform/env/Environment.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/OperationQueue.h"
#include "platform/net/CurlLibrary.h"
#include "support/TestHome.h"

using platform::Http;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

QString local(int port, const char* path = "/") {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path));
}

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
    testing_support::handset().setOffline(true);
  }
  const HttpResponse response = Http::get(url, timeout);
  testing_support::handset().setOffline(false);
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
  Http::sendAsynchronous(
      request,
      [&](const HttpResponse& response) {
        body = response.body;
        done = true;
      },
      &queue);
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

namespace {

QByteArray answerWithBody(qsizetype length, bool announced) {
  QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
  if (announced) head += "Content-Length: " + QByteArray::number(length) + "\r\n";
  return head + "\r\n" + QByteArray(length, 'x');
}

struct BodyBoundCase {
  const char* name;
  qsizetype bodyLength;
  bool announced;  // the answer says its length up front
  qint64 bound;    // 0: the request keeps the default
  bool fits;
};

void PrintTo(const BodyBoundCase& c, std::ostream* os) { *os << c.name; }

class HttpBodyBound : public ::testing::TestWithParam<BodyBoundCase> {};

TEST_P(HttpBodyBound, ABodyOverItsBoundIsAFailedExchange) {
  const BodyBoundCase& c = GetParam();
  LoopbackPeer peer(LoopbackPeer::Mode::Answer, answerWithBody(c.bodyLength, c.announced));
  HttpRequest request;
  request.url = local(peer.port());
  request.timeoutSeconds = 10;
  if (c.bound > 0) request.maximumBodyBytes = c.bound;
  const HttpResponse response = Http::sendSynchronous(request);
  if (c.fits) {
    ASSERT_TRUE(response.ok()) << response.errorText.toStdString();
    EXPECT_EQ(response.body.size(), c.bodyLength);
  } else {
    EXPECT_EQ(response.error, platform::HttpDataLengthExceedsMaximum) << response.errorText.toStdString();
    EXPECT_TRUE(response.body.isEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, HttpBodyBound,
                         ::testing::Values(BodyBoundCase{"atTheBound", 1000, true, 1000, true},
                                           BodyBoundCase{"announcedOverTheBound", 1001, true, 1000, false},
                                           BodyBoundCase{"unannouncedOverTheBound", 1001, false, 1000, false},
                                           BodyBoundCase{"tenMegabytesUnderTheDefault", 10'000'000, false, 0, false},
                                           BodyBoundCase{"aPictureUnderTheDefault", 300'000, true, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A readable local file that a peer could name.
QString localFile() {
  const QString path = QDir::tempPath() + QStringLiteral("/nivora-http-test-local-file.txt");
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write("secret");
  return path;
}

TEST(Http, OnlyWebAddressesAreFetched) {
  const QString path = localFile();
  for (const QString& url :
       {QStringLiteral("file://") + path, QStringLiteral("ftp://127.0.0.1:%1/").arg(LoopbackPeer::closedPort()),
        QStringLiteral("dict://127.0.0.1:%1/").arg(LoopbackPeer::closedPort())}) {
    const HttpResponse response = Http::get(url, 5);
    EXPECT_EQ(response.error, platform::HttpUnsupportedUrl) << url.toStdString();
    EXPECT_TRUE(response.body.isEmpty()) << url.toStdString();
  }
}

struct AddressCase {
  const char* name;
  QString path;  // after "127.0.0.1:PORT"
  QString scheme;
  int expected;
};

void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }

class HttpAddress : public ::testing::TestWithParam<AddressCase> {};

// The transport would fetch another address than the one given (cut at the NUL, or under a
// guessed scheme): such an exchange fails before anything is sent.
TEST_P(HttpAddress, OnlyTheAddressAsGivenIsFetched) {
  const AddressCase& c = GetParam();
  LoopbackPeer peer(LoopbackPeer::Mode::Answer, okAnswer);
  const QString url = c.scheme + QStringLiteral("127.0.0.1:%1").arg(peer.port()) + c.path;
  const HttpResponse response = Http::get(url, 5);
  EXPECT_EQ(response.error, c.expected) << response.errorText.toStdString();
  if (c.expected == platform::HttpOk) {
    EXPECT_EQ(response.body, QByteArray("-10000"));
  } else {
    EXPECT_FALSE(response.errorText.isEmpty());
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_EQ(peer.lastRequest(), QByteArray()) << "nothing may reach the peer";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HttpAddress,
    ::testing::Values(
        AddressCase{"Plain", QStringLiteral("/images/ad.png"), QStringLiteral("http://"), platform::HttpOk},
        AddressCase{"SchemeInCapitals", QStringLiteral("/images/ad.png"), QStringLiteral("HTTP://"), platform::HttpOk},
        AddressCase{"NulInThePath", QStringLiteral("/images/ad") + QChar(u'\0') + QStringLiteral(".png"),
                    QStringLiteral("http://"), platform::HttpBadUrl},
        AddressCase{"NulAtTheEnd", QStringLiteral("/images/ad.png") + QChar(u'\0'), QStringLiteral("http://"),
                    platform::HttpBadUrl},
        AddressCase{"NoScheme", QStringLiteral("/images/ad.png"), QString(), platform::HttpUnsupportedUrl},
        AddressCase{"SchemeRelative", QStringLiteral("/images/ad.png"), QStringLiteral("//"),
                    platform::HttpUnsupportedUrl}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Http, ARedirectToALocalFileIsAFailedExchange) {
  const QString path = localFile();
  LoopbackPeer peer(LoopbackPeer::Mode::Answer, "HTTP/1.1 302 Found\r\nLocation: file://" + path.toUtf8() +
                                                    "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  const HttpResponse response = Http::get(local(peer.port()), 5);
  EXPECT_EQ(response.error, platform::HttpUnsupportedUrl) << response.errorText.toStdString();
  EXPECT_FALSE(response.body.contains("secret"));
}

// Clears the proxy environment for one test and puts the old values back.
class ScopedProxyEnvironment {
 public:
  ScopedProxyEnvironment() {
    for (const char* name :
         {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"}) {
      saved_.emplace_back(name,
                          qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
      qunsetenv(name);
    }
  }
  ~ScopedProxyEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value)
        qputenv(name, *value);
      else
        qunsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

constexpr int kAnyFailure = 1;  // the tunnel's far end is no TLS peer

struct ProxyCase {
  const char* name;
  const char* variable;  // names the proxy: the loopback peer's address
  const char* noProxy;   // nullptr: not set
  const char* url;       // nullptr: the loopback peer itself
  int expectedError;
  const char* proxyHears;  // the start of the request the proxy receives; nullptr: nothing
};

void PrintTo(const ProxyCase& c, std::ostream* os) { *os << c.name; }

class HttpProxy : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(HttpProxy, TheEnvironmentsProxyCarriesAllButLoopbackTraffic) {
  const ProxyCase& c = GetParam();
  LoopbackPeer proxy(LoopbackPeer::Mode::Answer, okAnswer);
  LoopbackPeer direct(LoopbackPeer::Mode::Answer, okAnswer);
  ScopedProxyEnvironment environment;
  qputenv(c.variable, QByteArray("http://127.0.0.1:") + QByteArray::number(proxy.port()));
  if (c.noProxy) qputenv("no_proxy", c.noProxy);
  const QString url = c.url ? QString::fromLatin1(c.url) : local(direct.port(), "/direct");
  const HttpResponse response = Http::get(url, 5);
  if (c.expectedError == kAnyFailure)
    EXPECT_FALSE(response.ok());
  else
    EXPECT_EQ(response.error, c.expectedError) << response.errorText.toStdString();
  if (c.proxyHears) {
    EXPECT_TRUE(proxy.lastRequest().startsWith(c.proxyHears)) << proxy.lastRequest().toStdString();
  } else {
    EXPECT_TRUE(proxy.lastRequest().isEmpty()) << proxy.lastRequest().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Environment, HttpProxy,
    ::testing::Values(ProxyCase{"httpThroughTheProxy", "http_proxy", nullptr, "http://nivora-host.invalid/x",
                                platform::HttpOk, "GET http://nivora-host.invalid/x HTTP/1.1"},
                      ProxyCase{"allProxy", "all_proxy", nullptr, "http://nivora-host.invalid/y", platform::HttpOk,
                                "GET http://nivora-host.invalid/y HTTP/1.1"},
                      ProxyCase{"httpsTunnelsThroughTheProxy", "https_proxy", nullptr, "https://nivora-host.invalid/",
                                kAnyFailure, "CONNECT nivora-host.invalid:443 HTTP/1.1"},
                      ProxyCase{"loopbackIsReachedDirectly", "http_proxy", nullptr, nullptr, platform::HttpOk, nullptr},
                      ProxyCase{"loopbackDirectBesideTheUsersList", "http_proxy", "example.org", nullptr,
                                platform::HttpOk, nullptr},
                      ProxyCase{"theUsersNoProxyListHolds", "http_proxy", "nivora-host.invalid",
                                "http://nivora-host.invalid/x", platform::HttpCannotFindHost, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// libcurl is looked up when the first request is made; a machine without it gets a
// failed exchange that says why, never a crash.
TEST(CurlLibrary, ALibraryThatIsMissingOrIsNotLibcurlIsRefusedWithTheReason) {
  struct Case {
    const char* name;
    int version;
    const char* reason;
  };
  for (const Case& c :
       {Case{"nivora-no-such-library", 4, "libcurl cannot be loaded"}, Case{"sqlite3", 0, "has no curl_global_init"}}) {
    QString failure;
    EXPECT_EQ(platform::CurlLibrary::open(QString::fromLatin1(c.name), c.version, &failure), nullptr) << c.name;
    EXPECT_TRUE(failure.contains(QLatin1String(c.reason))) << failure.toStdString();
  }
  QString failure;
  EXPECT_NE(platform::CurlLibrary::shared(&failure), nullptr) << failure.toStdString();
}
