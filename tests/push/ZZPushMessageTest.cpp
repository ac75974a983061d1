// The push library's companion with the components it looks up registered (or left out).
#include "push/ZZPushMessage.h"

#include <gtest/gtest.h>

#include "maker/LookedUpComponents.h"
#include "platform/env/Registry.h"
#include "support/QtPrinters.h"
#include "support/RecordingAlerts.h"

namespace {

namespace names = platform::component_names;

platform::Registry& registry() { return platform::Registry::shared(); }

class EventTracker : public platform::LookedUpObject, public platform::EventTrackingOperation {
 public:
  void trackEventWithCategory(const QString& category, const QString& action, const QString& label,
                              std::optional<qint64> value) override {
    events.append({category, action, label, value ? QString::number(*value) : QStringLiteral("none")});
  }
  testing_support::Recorded<QStringList> events;
};

// The tracker of a kit too old to build events.
class PlainTracker : public platform::LookedUpObject {};

class TrackerKit : public platform::TrackerKitComponent {
 public:
  explicit TrackerKit(std::shared_ptr<platform::LookedUpObject> tracker) : tracker_(std::move(tracker)) {}
  std::shared_ptr<platform::LookedUpObject> defaultTracker() const override { return tracker_; }

 private:
  std::shared_ptr<platform::LookedUpObject> tracker_;
};

TEST(ZZPushMessageTest, EventsGoThroughTheDefaultTrackerOfTheKit) {
  const auto tracker = std::make_shared<EventTracker>();
  registry().registerInstance<platform::TrackerKitComponent>(names::kAnalyticsTracker,
                                                             std::make_shared<TrackerKit>(tracker));
  ZZPushMessage::sharedInstance().trackEventWithCategory(QStringLiteral("推送"), QStringLiteral("显示推送"),
                                                         QStringLiteral("7"), std::nullopt);
  ZZPushMessage::sharedInstance().trackEventWithCategory(QStringLiteral("c"), QStringLiteral("a"), QString(), 3);
  EXPECT_EQ(tracker->events.all(), (QList<QStringList>{{"推送", "显示推送", "7", "none"}, {"c", "a", "", "3"}}));
}

TEST(ZZPushMessageTest, WithoutATrackerEventsAreDropped) {
  EXPECT_FALSE(ZZPushMessage::sharedInstance().ga());
  EXPECT_NO_THROW(
      ZZPushMessage::sharedInstance().trackEventWithCategory(QStringLiteral("c"), QStringLiteral("a"), QString(), 1));
}

TEST(ZZPushMessageTest, AKitThatCannotBuildEventsIsAnIntegrationError) {
  registry().registerInstance<platform::TrackerKitComponent>(
      names::kAnalyticsTracker, std::make_shared<TrackerKit>(std::make_shared<PlainTracker>()));
  EXPECT_THROW(
      ZZPushMessage::sharedInstance().trackEventWithCategory(QStringLiteral("c"), QStringLiteral("a"), QString(), 1),
      ZZPushMessage::TrackerKitTooOld);
  EXPECT_EQ(ZZPushMessage::TrackerKitTooOld::name(), QStringLiteral("GA统计失败"));
}

TEST(ZZPushMessageTest, WithoutTheScramblerTheUserIsToldWhatToAdd) {
  const auto alerts = std::make_shared<testing_support::RecordingAlerts>();
  registry().registerInstance<platform::AlertPresenterComponent>(names::kAlertPresenter, alerts);
  EXPECT_EQ(ZZPushMessage::EncodingString(QStringLiteral("13912345678")), std::nullopt);
  EXPECT_EQ(alerts->alerts.all(), (QList<QStringList>{{"获取MyLib_Secret失败", "请添加MyLib_Secret.a", "确定"}}));
}

TEST(ZZPushMessageTest, WithoutTheUsageClientTheDeviceIsNotJailbroken) { EXPECT_FALSE(ZZPushMessage::isJailbroken()); }

}  // namespace
