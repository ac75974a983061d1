#include "kits/AnalyticsTracker.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <QTimer>
#include <stdexcept>

#include "EventLoop.h"
#include "support/QtPrinters.h"
#include "app/config/ServiceEndpoints.h"
#include "platform/DelayedPerform.h"
#include "platform/Device.h"
#include "services/ReferenceServicesFixture.h"

// The tracker kit posting measurement-protocol hits to the reference collection endpoint.
namespace {

using kits::AnalyticsTracker;
using kits::TrackerHitBuilder;
using nlohmann::json;

const QString kTrackingId = QStringLiteral("UA-58214403-1");

class AnalyticsTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ManualTime::enable(); }
  void TearDown() override {
    // Posts read the collection address the fixture is about to take back.
    settle();
    platform::ManualTime::disable();
  }

  // Lets scheduled work reach the main loop and the posts on the background queue end.
  static void settle() {
    QCoreApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
  }

  // The decoded fields of every hit the endpoint received, in order.
  std::vector<json> hits() {
    std::vector<json> fields;
    for (const auto& request : fixture.services().requests().list("/collect")) fields.push_back(request.parameters);
    return fields;
  }

  json common() const {
    return {{"v", "1"},
            {"tid", kTrackingId.toStdString()},
            {"cid", platform::Device::advertisingIdentifier().toStdString()},
            {"an", "Nivora"},
            {"av", ServiceEndpoints::shortVersion().toStdString()}};
  }

  json with(json fields) const {
    json all = common();
    all.update(fields);
    return all;
  }

  services::ReferenceServicesFixture fixture;
  AnalyticsTracker& kit = AnalyticsTracker::sharedInstance();
};

TEST_F(AnalyticsTrackerTest, HitsWaitForTheDispatchIntervalThenReachTheEndpoint) {
  kit.setLogLevel(AnalyticsTracker::LogLevelNone);
  kit.setDispatchInterval(300);
  kits::Tracker* tracker = kit.trackerWithTrackingId(kTrackingId);
  ASSERT_EQ(kit.defaultTracker(), tracker);
  tracker->set(QStringLiteral("cd"), QStringLiteral("开屏广告SDK启动"));
  tracker->send(TrackerHitBuilder::createAppView());
  tracker->send(TrackerHitBuilder::createEventWithCategory(QStringLiteral("请求广告出错"), QStringLiteral("a&b=c d"),
                                                           QString(), std::nullopt));
  settle();
  EXPECT_TRUE(hits().empty());

  platform::ManualTime::advance(299);
  settle();
  EXPECT_TRUE(hits().empty());

  platform::ManualTime::advance(1);
  settle();
  const std::vector<json> expected{with({{"t", "screenview"}, {"cd", "开屏广告SDK启动"}}),
                                   with({{"t", "event"}, {"ec", "请求广告出错"}, {"ea", "a&b=c d"}, {"cd", "开屏广告SDK启动"}})};
  EXPECT_EQ(hits(), expected);
}

TEST_F(AnalyticsTrackerTest, WithoutAnIntervalEachHitGoesOutAtOnce) {
  kit.setDispatchInterval(0);
  kit.trackerWithTrackingId(kTrackingId)->send(
      TrackerHitBuilder::createEventWithCategory(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("l"), 7));
  settle();
  EXPECT_EQ(hits(), std::vector<json>{with({{"t", "event"}, {"ec", "c"}, {"ea", "a"}, {"el", "l"}, {"ev", "7"}})});
}

TEST_F(AnalyticsTrackerTest, HeldHitsArePostedWhenTheApplicationQuits) {
  kit.setDispatchInterval(300);
  kit.trackerWithTrackingId(kTrackingId)->send(TrackerHitBuilder::createAppView());
  QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
  QCoreApplication::exec();
  EXPECT_EQ(hits(), std::vector<json>{with({{"t", "screenview"}})});
}

TEST_F(AnalyticsTrackerTest, AnUncaughtExceptionIsPostedWithTheHeldHits) {
  kit.setDispatchInterval(300);
  kit.trackerWithTrackingId(kTrackingId)->send(TrackerHitBuilder::createAppView());
  kit.reportUncaughtException(QStringLiteral("记录库打不开"));
  EXPECT_EQ(hits(), (std::vector<json>{with({{"t", "screenview"}}),
                                       with({{"t", "exception"}, {"exd", "记录库打不开"}, {"exf", "1"}})}));
}

TEST_F(AnalyticsTrackerTest, TrackingUncaughtExceptionsReportsBeforeTheProcessEnds) {
  kit.trackerWithTrackingId(kTrackingId);
  kit.setTrackUncaughtExceptions(true);
  EXPECT_DEATH(
      {
        try {
          throw std::runtime_error("bad state");
        } catch (...) {
          std::terminate();
        }
      },
      "");
  kit.setTrackUncaughtExceptions(false);
  EXPECT_EQ(hits(), std::vector<json>{with({{"t", "exception"}, {"exd", "bad state"}, {"exf", "1"}})});
}

}  // namespace
