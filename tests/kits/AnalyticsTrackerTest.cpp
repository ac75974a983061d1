#include "kits/AnalyticsTracker.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <optional>
#include <stdexcept>

#include "config/ServiceEndpoints.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/Device.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Http.h"
#include "platform/testing/ManualClock.h"
#include "platform/testing/StartupSettings.h"
#include "services/ReferenceServicesFixture.h"
#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/ServicesProgram.h"
#include "support/TestHome.h"

// The tracker kit posting measurement-protocol hits to the reference collection endpoint.
namespace {

using kits::AnalyticsTracker;
using kits::TrackerHitBuilder;
using nlohmann::json;

const QString kTrackingId = QStringLiteral("UA-58214403-1");

// The fields every hit of the tracker carries.
json common() {
  return {{"v", "1"},
          {"tid", kTrackingId.toStdString()},
          {"cid", platform::Device::advertisingIdentifier().toStdString()},
          {"an", "Nivora"},
          {"av", ServiceEndpoints::shortVersion().toStdString()}};
}

json with(json fields) {
  json all = common();
  all.update(fields);
  return all;
}

class AnalyticsTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::startManualClock(); }
  void TearDown() override {
    // Posts read the collection address the fixture is about to take back.
    settle();
    testing_support::stopManualClock();
  }

  // Lets scheduled work reach the main loop and the posts on the background queue end.
  static void settle() {
    QCoreApplication::processEvents();
    kits::AnalyticsTracker::waitForPosts();
  }

  // The decoded fields of every hit the endpoint received, in order.
  std::vector<json> hits() {
    std::vector<json> fields;
    for (const auto& request : fixture.services().requests().list("/collect")) fields.push_back(request.parameters);
    return fields;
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

  testing_support::manualClock().advance(299);
  settle();
  EXPECT_TRUE(hits().empty());

  testing_support::manualClock().advance(1);
  settle();
  const std::vector<json> expected{
      with({{"t", "screenview"}, {"cd", "开屏广告SDK启动"}}),
      with({{"t", "event"}, {"ec", "请求广告出错"}, {"ea", "a&b=c d"}, {"cd", "开屏广告SDK启动"}})};
  EXPECT_EQ(hits(), expected);
}

TEST_F(AnalyticsTrackerTest, WithoutAnIntervalEachHitGoesOutAtOnce) {
  kit.setDispatchInterval(0);
  kit.trackerWithTrackingId(kTrackingId)
      ->send(
          TrackerHitBuilder::createEventWithCategory(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("l"), 7));
  settle();
  EXPECT_EQ(hits(), std::vector<json>{with({{"t", "event"}, {"ec", "c"}, {"ea", "a"}, {"el", "l"}, {"ev", "7"}})});
}

// A batch to an endpoint that does not answer: the shared background queue, which the
// user's own requests run on, still runs its work while every hit of the batch hangs.
TEST_F(AnalyticsTrackerTest, HungHitsLeaveTheSharedBackgroundQueueFree) {
  QThreadPool::globalInstance()->setMaxThreadCount(2);  // as on a two-core machine
  services::Misbehaviour silent;
  silent.pathPrefix = "/collect";
  silent.mode = services::Misbehaviour::Mode::Delay;
  silent.seconds = 600;
  silent.count = 1000;
  fixture.services().misbehaviours().add(silent);
  kit.setLogLevel(AnalyticsTracker::LogLevelNone);
  kit.setDispatchInterval(0);
  kits::Tracker* tracker = kit.trackerWithTrackingId(kTrackingId);
  for (int i = 0; i < 6; ++i) tracker->send(TrackerHitBuilder::createAppView());
  std::atomic<bool> ran{false};
  platform::Dispatch::globalAsync([&] { ran = true; });
  EXPECT_TRUE(runEventsUntil([&] { return ran.load(); }));
  for (const auto& request : fixture.services().requests().list("/collect")) EXPECT_FALSE(request.answered);
  fixture.services().stop();  // the hung hits end now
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

// The report is made by a process about to die, which the death test forks from this one. A
// fork copies only the forking thread: with the reference services running in this process,
// the child could wait for ever on a lock one of their threads held at the fork (seen on the
// address sanitizer's allocator). So here they run as a program of their own, and this
// process has no other thread when it forks.
class UncaughtExceptionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    AnalyticsTracker::sharedInstance().setTrackUncaughtExceptions(false);
    collectUrl_.reset();
  }

  // The decoded fields of every hit the program's collection endpoint received, in order.
  static std::vector<json> collected(const QString& base) {
    const platform::HttpResponse answer =
        platform::Http::get(base + QStringLiteral("/admin/requests?path=/collect"), 10);
    std::vector<json> fields;
    const json requests = json::parse(answer.body.toStdString(), nullptr, false);
    if (!requests.is_object() || !requests.contains("requests")) return fields;
    for (const json& request : requests["requests"]) fields.push_back(request.value("parameters", json()));
    return fields;
  }

  testing_support::ServicesProgram services;
  std::optional<platform::StartupSettings> collectUrl_;
};

TEST_F(UncaughtExceptionTest, IsReportedBeforeTheProcessEnds) {
  const QString base = services.start(QStringLiteral(NIVORA_SERVICES_PATH));
  ASSERT_FALSE(base.isEmpty()) << services.errors().toStdString();
  collectUrl_.emplace(
      QHash<QString, QString>{{QStringLiteral("NIVORA_COLLECT_URL"), base + QStringLiteral("/collect")}});
  AnalyticsTracker& kit = AnalyticsTracker::sharedInstance();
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
  EXPECT_EQ(collected(base), std::vector<json>{with({{"t", "exception"}, {"exd", "bad state"}, {"exf", "1"}})});
}

}  // namespace
