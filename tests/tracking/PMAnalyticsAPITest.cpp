// PMAnalyticsAPI with the components it looks up registered (or left out) by each test.
// Each test case runs in its own process, so the shared instance is created in the test.
#include "tracking/PMAnalyticsAPI.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/env/Registry.h"
#include "support/QtPrinters.h"
#include "support/Recorded.h"
#include "support/RecordingAlerts.h"

namespace {

namespace names = platform::component_names;
platform::Registry& registry() { return platform::Registry::shared(); }

using testing_support::RecordingAlerts;

class ReversingScrambler : public platform::ScramblerComponent {
 public:
  QString EncodingString(const QString& text) const override { return reversed(text); }
  std::optional<QString> DecodeString(const QString& text) const override { return reversed(text); }

 private:
  static QString reversed(QString text) {
    std::reverse(text.begin(), text.end());
    return text;
  }
};

struct TrackedEvent {
  QString category, action, label;
  std::optional<qint64> value;
  bool operator==(const TrackedEvent&) const = default;
  friend void PrintTo(const TrackedEvent& e, std::ostream* os) {
    *os << e.category.toStdString() << "/" << e.action.toStdString() << "/" << e.label.toStdString();
  }
};

class EventTracker : public platform::LookedUpObject, public platform::EventTrackingOperation {
 public:
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value) override {
    events.append({category, action, label, value});
  }
  testing_support::Recorded<TrackedEvent> events;
};

// A tracker of a kit that does not offer the event operation.
class PlainTracker : public platform::LookedUpObject {};

class TrackerKit : public platform::TrackerKitComponent {
 public:
  explicit TrackerKit(std::shared_ptr<platform::LookedUpObject> tracker) : tracker_(std::move(tracker)) {}
  std::shared_ptr<platform::LookedUpObject> defaultTracker() const override {
    ++asked;
    return tracker_;
  }
  mutable std::atomic<int> asked{0};

 private:
  std::shared_ptr<platform::LookedUpObject> tracker_;
};

class UsageClient : public platform::UsageAnalyticsComponent {
 public:
  void event(const QString& eventId) override { events.append({eventId}); }
  void event(const QString& eventId, const QString& label) override { events.append({eventId, label}); }
  bool isJailbroken() const override { return true; }
  testing_support::Recorded<QStringList> events;
};

struct ScramblerCall {
  const char* name;
  std::optional<QString> (*call)(const QString&);
};

const ScramblerCall kScramblerCalls[] = {{"EncodingString", &PMAnalyticsAPI::EncodingString},
                                         {"DecodeString", &PMAnalyticsAPI::DecodeString}};

class ScramblerTest : public ::testing::TestWithParam<ScramblerCall> {
 protected:
  void SetUp() override {
    registry().registerInstance<platform::AlertPresenterComponent>(names::kAlertPresenter, alerts_);
  }
  const std::shared_ptr<RecordingAlerts> alerts_ = std::make_shared<RecordingAlerts>();
};

TEST_P(ScramblerTest, GoesThroughTheRegisteredScramblerWithoutAnAlert) {
  registry().registerInstance<platform::ScramblerComponent>(names::kMyLibSecret,
                                                            std::make_shared<ReversingScrambler>());
  EXPECT_EQ(GetParam().call(QStringLiteral("13912345678")), std::optional<QString>(QStringLiteral("87654321931")));
  EXPECT_TRUE(alerts_->alerts.all().isEmpty());
}

TEST_P(ScramblerTest, AMissingScramblerIsAlertedAndGivesNoResult) {
  EXPECT_EQ(GetParam().call(QStringLiteral("13912345678")), std::nullopt);
  EXPECT_EQ(alerts_->alerts.all(),
            (QList<QStringList>{{QStringLiteral("获取MyLib_Secret失败"), QStringLiteral("请添加MyLib_Secret.a"),
                                 QStringLiteral("确定")}}));
}

INSTANTIATE_TEST_SUITE_P(Operations, ScramblerTest, ::testing::ValuesIn(kScramblerCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PMAnalyticsAPI, WithoutAnAlertPresenterTheAlertGoesToTheLog) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(PMAnalyticsAPI::EncodingString(QStringLiteral("13912345678")), std::nullopt);
  const QString log = QString::fromStdString(::testing::internal::GetCapturedStderr());
  EXPECT_TRUE(log.contains(QStringLiteral("获取MyLib_Secret失败"))) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("请添加MyLib_Secret.a"))) << log.toStdString();
}

TEST(PMAnalyticsAPI, EventsGoToTheDefaultTrackerWhenItOffersTheOperation) {
  const auto tracker = std::make_shared<EventTracker>();
  registry().registerInstance<platform::TrackerKitComponent>(names::kAnalyticsTracker,
                                                             std::make_shared<TrackerKit>(tracker));
  PMAnalyticsAPI& api = PMAnalyticsAPI::sharedInstance();
  EXPECT_EQ(api.ga(), tracker);
  api.trackEventWithCategory(QStringLiteral("推广"), QStringLiteral("点击"), QStringLiteral("1000500001"), 2);
  api.trackEventWithCategory(QStringLiteral("推广"), QStringLiteral("展示"), QString(), std::nullopt);
  EXPECT_EQ(tracker->events.all(),
            (QList<TrackedEvent>{{QStringLiteral("推广"), QStringLiteral("点击"), QStringLiteral("1000500001"), 2},
                                 {QStringLiteral("推广"), QStringLiteral("展示"), QString(), std::nullopt}}));
}

TEST(PMAnalyticsAPI, ATrackerWithoutTheOperationIsKeptButNotCalled) {
  const auto tracker = std::make_shared<PlainTracker>();
  registry().registerInstance<platform::TrackerKitComponent>(names::kAnalyticsTracker,
                                                             std::make_shared<TrackerKit>(tracker));
  ::testing::internal::CaptureStderr();
  PMAnalyticsAPI::sharedInstance().trackEventWithCategory(QStringLiteral("c"), QStringLiteral("a"), QString(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(PMAnalyticsAPI::sharedInstance().ga(), tracker);
}

TEST(PMAnalyticsAPI, TheTrackerIsTakenOnceWhenTheInstanceIsCreated) {
  const auto first = std::make_shared<EventTracker>();
  const auto kit = std::make_shared<TrackerKit>(first);
  registry().registerInstance<platform::TrackerKitComponent>(names::kAnalyticsTracker, kit);
  std::vector<std::thread> threads;
  std::mutex mutex;
  std::vector<PMAnalyticsAPI*> instances;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      PMAnalyticsAPI* instance = &PMAnalyticsAPI::sharedInstance();
      std::lock_guard lock(mutex);
      instances.push_back(instance);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (PMAnalyticsAPI* instance : instances) EXPECT_EQ(instance, instances.front());
  EXPECT_EQ(kit->asked.load(), 1);

  // A kit registered later does not replace the tracker taken at creation.
  registry().registerInstance<platform::TrackerKitComponent>(
      names::kAnalyticsTracker, std::make_shared<TrackerKit>(std::make_shared<EventTracker>()));
  EXPECT_EQ(PMAnalyticsAPI::sharedInstance().ga(), first);
}

TEST(PMAnalyticsAPI, WithoutTheKitThereIsNoTrackerAndEventsAreDroppedSilently) {
  ::testing::internal::CaptureStderr();
  PMAnalyticsAPI& api = PMAnalyticsAPI::sharedInstance();
  api.trackEventWithCategory(QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("l"), 1);
  PMAnalyticsAPI::event(QStringLiteral("e"));
  PMAnalyticsAPI::event(QStringLiteral("e"), QStringLiteral("l"));
  EXPECT_FALSE(PMAnalyticsAPI::isJailbroken());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(api.ga(), nullptr);
}

TEST(PMAnalyticsAPI, EventsAndTheJailbreakProbeGoToTheUsageAnalyticsClient) {
  const auto client = std::make_shared<UsageClient>();
  registry().registerInstance<platform::UsageAnalyticsComponent>(names::kUsageAnalytics, client);
  PMAnalyticsAPI::event(QStringLiteral("推广点击"));
  PMAnalyticsAPI::event(QStringLiteral("推广点击"), QStringLiteral("1000500001"));
  EXPECT_TRUE(PMAnalyticsAPI::isJailbroken());
  EXPECT_EQ(client->events.all(), (QList<QStringList>{{QStringLiteral("推广点击")},
                                                      {QStringLiteral("推广点击"), QStringLiteral("1000500001")}}));
}

}  // namespace
