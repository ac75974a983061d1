// The launch ad at start-up: over the shown window, only for a registered number with
// the switch open, and one observer of its end whatever happens.
#include <QAccessible>

#include "app/e2e/AppTest.h"
#include "lunchad/AdFirstLunchDownloader.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/AccessibleTree.h"
#include "platform/ui/Window.h"
#include "support/TestHome.h"

namespace {

struct LaunchAdCase {
  const char* name;
  const char* stored;  // nullptr: never registered
  bool switchOpen;
  bool launchAd;
  friend void PrintTo(const LaunchAdCase& c, std::ostream* os) { *os << c.name; }
};

const LaunchAdCase kLaunchAds[] = {
    {"RegisteredAndOpen", "13912345678", true, true},
    {"RegisteredButClosed", "13912345678", false, false},
    {"NotRegisteredButOpen", nullptr, true, false},
};

class LaunchAdStepTest : public AppTest, public ::testing::WithParamInterface<LaunchAdCase> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const bool open = GetParam().switchOpen;
    services.services().state().change([open](services::ServiceData& data) {
      for (auto& [version, isOpen] : data.switchByVersion) isOpen = open;
      data.launchAds = nlohmann::json::array({{{"ImgPath", "{base}/images/ad-launch.png"}}});
    });
    if (GetParam().stored)
      platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(GetParam().stored),
                                                               QStringLiteral("loginphonenumber"));
    platform::NotificationCenter::defaultCenter().addObserver(this, kLunchADFinishedNotification,
                                                              [this](const platform::Notification&) { ++finished; });
  }

  ui::View* adView() const { return app->window()->viewWithTag(kLaunchAdViewTag); }

  int finished = 0;
};

TEST_P(LaunchAdStepTest, StartsTheLaunchAdOnlyWithARegisteredNumberAndTheSwitchOpen) {
  launch();
  ASSERT_TRUE(waitUntil([this] { return app->window()->isUserInteractionEnabled(); }));
  const bool expected = GetParam().launchAd;
  EXPECT_EQ(services.services().requests().list("/ad/start/").size(), expected ? 1u : 0u);
  EXPECT_EQ(adView() != nullptr, expected);
  // The app's own observer, beside this test's.
  EXPECT_EQ(platform::NotificationCenter::defaultCenter().observerCount(kLunchADFinishedNotification),
            expected ? 2 : 1);
  testing_support::manualClock().advance(6);
  EXPECT_EQ(finished, expected ? 1 : 0);
  EXPECT_EQ(adView(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Launches, LaunchAdStepTest, ::testing::ValuesIn(kLaunchAds),
                         [](const auto& info) { return std::string(info.param.name); });

class LaunchAdLifetimeTest : public LaunchAdStepTest {};

// The delegate keeps no reference to the downloader: its pending ends go with the window.
TEST_P(LaunchAdLifetimeTest, TheApplicationMayGoWhileTheAdIsShown) {
  launch();
  ASSERT_TRUE(waitUntil([this] { return app->window()->isUserInteractionEnabled(); }));
  ASSERT_NE(adView(), nullptr);
  app.reset();
  settle();
  testing_support::manualClock().advance(10);
  EXPECT_EQ(finished, 0);
}

INSTANTIATE_TEST_SUITE_P(Launches, LaunchAdLifetimeTest, ::testing::Values(kLaunchAds[0]),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen reader meets the cover as the button "广告" and can skip it at once.
using LaunchAdReadAloudTest = LaunchAdStepTest;

TEST_P(LaunchAdReadAloudTest, TheCoverIsTheButtonAdThatCanBeSkipped) {
  launch();
  ASSERT_TRUE(waitUntil([this] { return app->window()->isUserInteractionEnabled(); }));
  ASSERT_NE(adView(), nullptr);
  QAccessibleInterface* ad = QAccessible::queryAccessibleInterface(adView());
  EXPECT_EQ(accessible_tree::describe(ad), QStringLiteral("push button \"广告\" {跳过}"));
  EXPECT_TRUE(accessible_tree::nodes(QAccessible::queryAccessibleInterface(app->window())).contains(ad));
  ad->actionInterface()->doAction(QStringLiteral("跳过"));
  EXPECT_EQ(finished, 1);
  settle();
  EXPECT_EQ(adView(), nullptr);
  testing_support::manualClock().advance(6);
  EXPECT_EQ(finished, 1);
}

INSTANTIATE_TEST_SUITE_P(Shown, LaunchAdReadAloudTest, ::testing::Values(kLaunchAds[0]));

}  // namespace
