// Hits to a collection endpoint that does not answer: they neither hold up their caller
// nor the shared background queue the user's own requests run on, and hits that do get
// through arrive in the order they were sent.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <atomic>

#include "platform/env/Dispatch.h"
#include "services/ReferenceServicesFixture.h"
#include "tracking/MeasurementProtocolHit.h"
#include "tracking/MeasurementProtocolSender.h"

using tracking::MeasurementProtocolHit;
using tracking::MeasurementProtocolSender;

namespace {

bool waitFor(const std::atomic<bool>& flag) {
  QDeadlineTimer deadline(20000);
  while (!flag && !deadline.hasExpired()) QThread::msleep(5);
  return flag;
}

class SilentEndpointTest : public ::testing::Test {
 protected:
  void TearDown() override {
    fixture_.services().stop();  // hung exchanges end now
    MeasurementProtocolSender::waitForHits();
  }

  void silence() {
    services::Misbehaviour silent;
    silent.pathPrefix = "/collect";
    silent.mode = services::Misbehaviour::Mode::Delay;
    silent.seconds = 600;
    silent.count = 1000;
    fixture_.services().misbehaviours().add(silent);
  }

  static QByteArray hit(int number) {
    return MeasurementProtocolHit::pushEvent(QStringLiteral("推送"), QStringLiteral("显示"), QString::number(number));
  }

  services::ReferenceServicesFixture fixture_;
};

TEST_F(SilentEndpointTest, HungHitsLeaveTheSharedBackgroundQueueFree) {
  QThreadPool::globalInstance()->setMaxThreadCount(2);  // as on a two-core machine
  silence();
  std::atomic<int> ended{0};
  for (int i = 0; i < 4; ++i)
    MeasurementProtocolSender::send(hit(i), MeasurementProtocolSender::TransportErrors::Ignore,
                                    [&](const platform::HttpResponse&) { ++ended; });
  for (const auto& request : fixture_.services().requests().list("/collect"))
    EXPECT_FALSE(request.answered) << "send returned before an answer was served";

  std::atomic<bool> ran{false};
  std::atomic<int> endedBefore{-1};
  platform::Dispatch::globalAsync([&] {
    endedBefore = ended.load();
    ran = true;
  });
  ASSERT_TRUE(waitFor(ran));
  EXPECT_EQ(endedBefore, 0) << "the shared queue ran its work while every hit still hung";
}

TEST_F(SilentEndpointTest, HitsArriveInTheOrderTheyWereSent) {
  for (int i = 0; i < 12; ++i) MeasurementProtocolSender::send(hit(i), MeasurementProtocolSender::TransportErrors::Log);
  MeasurementProtocolSender::waitForHits();
  QStringList labels;
  for (const auto& request : fixture_.services().requests().list("/collect"))
    labels << QString::fromStdString(request.parameters.value("el", ""));
  QStringList expected;
  for (int i = 0; i < 12; ++i) expected << QString::number(i);
  EXPECT_EQ(labels, expected);
}

}  // namespace
