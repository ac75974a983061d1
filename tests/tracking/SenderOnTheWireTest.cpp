// The sender as a raw peer sees it: request line and headers, and a refused connection.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <optional>

#include "platform/LoopbackPeer.h"
#include "platform/testing/StartupSettings.h"
#include "tracking/MeasurementProtocolSender.h"
#include "tracking/SendAndWait.h"

using tracking::MeasurementProtocolSender;

namespace {

class SenderOnTheWireTest : public ::testing::Test {
 protected:
  void pointAt(int port) {
    collectUrl_.emplace(QHash<QString, QString>{
        {QStringLiteral("NIVORA_COLLECT_URL"), QStringLiteral("http://127.0.0.1:%1/collect").arg(port)}});
  }
  void TearDown() override { tracking::MeasurementProtocolSender::waitForHits(); }

 private:
  std::optional<platform::StartupSettings> collectUrl_;
};

TEST_F(SenderOnTheWireTest, PostsTheBodyAsAFormToTheCollectionPath) {
  LoopbackPeer peer(LoopbackPeer::Mode::Answer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  pointAt(peer.port());
  sendAndWait("v=1&t=event", MeasurementProtocolSender::TransportErrors::Log);
  const QByteArray request = peer.lastRequest();
  EXPECT_TRUE(request.startsWith("POST /collect HTTP/1.1\r\n")) << request.toStdString();
  EXPECT_TRUE(request.toLower().contains("\r\ncontent-type: application/x-www-form-urlencoded\r\n"))
      << request.toStdString();
}

TEST_F(SenderOnTheWireTest, ARefusedConnectionIsLoggedWithTheEndpointByTheLaunchAdForm) {
  pointAt(LoopbackPeer::closedPort());
  ::testing::internal::CaptureStderr();
  const platform::HttpResponse response = sendAndWait("v=1", MeasurementProtocolSender::TransportErrors::Log);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(response.error, platform::HttpCannotConnectToHost);
  EXPECT_NE(log.find("post ga protocol error!---"), std::string::npos) << log;
  EXPECT_NE(log.find("/collect"), std::string::npos) << log;
}

// Once the quit has begun a hit is dropped, with a log line, before it reads anything that
// the end of the program may tear down.
TEST_F(SenderOnTheWireTest, AHitSentAfterTheQuitBeganIsDroppedUnsent) {
  LoopbackPeer peer(LoopbackPeer::Mode::Answer, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  pointAt(peer.port());
  sendAndWait("v=1&t=before", MeasurementProtocolSender::TransportErrors::Log);
  QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  QCoreApplication::exec();

  ::testing::internal::CaptureStderr();
  std::atomic<bool> sent{false};
  MeasurementProtocolSender::send("v=1&t=after", MeasurementProtocolSender::TransportErrors::Log,
                                  [&sent](const platform::HttpResponse&) { sent = true; });
  MeasurementProtocolSender::waitForHits();
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(sent);
  EXPECT_NE(log.find("dropped unsent"), std::string::npos) << log;
}

}  // namespace
