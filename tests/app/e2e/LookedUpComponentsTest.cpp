// The launch configures the tracker kit and registers what the maker's libraries look up
// by name; each registered component is the real one.
#include "BuildSettings.h"
#include "app/e2e/AppTest.h"
#include "kits/AnalyticsTracker.h"
#include "maker/LookedUpComponents.h"
#include "platform/env/Registry.h"
#include "promotion/MyLib_Secret.h"

namespace {

namespace names = platform::component_names;

using LookedUpComponentsTest = AppTest;

TEST_F(LookedUpComponentsTest, TheLaunchConfiguresTheTrackerKitForTheAppTrackingId) {
  launch();
  const kits::AnalyticsTracker& kit = kits::AnalyticsTracker::sharedInstance();
  EXPECT_EQ(kit.logLevel(), int(kits::AnalyticsTracker::LogLevelNone));
  EXPECT_EQ(kit.dispatchInterval(), 300);
  EXPECT_TRUE(kit.trackUncaughtExceptions());
  ASSERT_NE(kit.defaultTracker(), nullptr);
  EXPECT_EQ(kit.defaultTracker()->trackingId(), QString::fromLatin1(build_settings::AppTrackingId));
}

TEST_F(LookedUpComponentsTest, AnEventThroughTheLookedUpDefaultTrackerReachesTheCollectionEndpoint) {
  launch();
  const auto kit = platform::Registry::shared().lookUp<platform::TrackerKitComponent>(names::kAnalyticsTracker);
  ASSERT_NE(kit, nullptr);
  // Held for the whole test: the kit hands out an adapter that lives as long as its holders.
  const auto tracker = kit->defaultTracker();
  auto* events = dynamic_cast<platform::EventTrackingOperation*>(tracker.get());
  ASSERT_NE(events, nullptr);
  events->trackEventWithCategory(QStringLiteral("推送"), QStringLiteral("点击"), QStringLiteral("a&b"), 3);
  kits::AnalyticsTracker::sharedInstance().dispatch();
  // The launch may have sent hits of its own; this test's is the one with its category.
  nlohmann::json fields;
  ASSERT_TRUE(waitUntil([this, &fields] {
    for (const auto& request : services.services().requests().list("/collect")) {
      if (request.parameters.is_object() && request.parameters.value("ec", "") == "推送") {
        fields = request.parameters;
        return true;
      }
    }
    return false;
  }));
  EXPECT_EQ(fields.value("tid", ""), build_settings::AppTrackingId);
  EXPECT_EQ(fields.value("ea", ""), "点击");
  EXPECT_EQ(fields.value("el", ""), "a&b");
  EXPECT_EQ(fields.value("ev", ""), "3");
}

TEST_F(LookedUpComponentsTest, TheScramblerAndTheUsageAnalyticsClientAreTheRealOnes) {
  launch();
  const auto scrambler = platform::Registry::shared().lookUp<platform::ScramblerComponent>(names::kMyLibSecret);
  ASSERT_NE(scrambler, nullptr);
  const QString number = QStringLiteral("13912345678");
  EXPECT_EQ(scrambler->EncodingString(number), MyLib_Secret::EncodingString(number));
  EXPECT_EQ(scrambler->DecodeString(MyLib_Secret::EncodingString(number)), std::optional<QString>(number));
  EXPECT_NE(platform::Registry::shared().lookUp<platform::UsageAnalyticsComponent>(names::kUsageAnalytics), nullptr);
  EXPECT_NE(platform::Registry::shared().lookUp<platform::AlertPresenterComponent>(names::kAlertPresenter), nullptr);
}

}  // namespace
