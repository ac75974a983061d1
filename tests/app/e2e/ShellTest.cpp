// Screen switching, the tab items, and the count of unseen feedback replies.
#include "app/e2e/AppTest.h"
#include "kits/FeedbackKit.h"
#include "kits/SocialShareKit.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"
#include "settings/SettingsKeys.h"
#include "support/TestHome.h"
#include "toolClass/ColorImage.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

using ShellTest = AppTest;

TEST_F(ShellTest, ANameOtherThanTheTwoSwitchesNothing) {
  launch();
  ui::ViewController* shown = app->window()->rootViewController();
  app->goToDesignationViewController(QString());
  app->goToDesignationViewController(QStringLiteral("Settings"));
  EXPECT_EQ(app->window()->rootViewController(), shown);
}

TEST_F(ShellTest, TabBarSelectsTheRecordsTabAndTakesTheRegistrationFlowBackToItsFirstScreen) {
  launch();
  app->tabBarController()->setSelectedIndex(2);
  app->logInViewNav()->pushViewController(new ui::ViewController, false);
  app->goToDesignationViewController(QStringLiteral("TabBar"));
  settle();
  EXPECT_EQ(app->window()->rootViewController(), app->tabBarController());
  EXPECT_EQ(app->tabBarController()->selectedIndex(), 0);
  EXPECT_EQ(app->logInViewNav()->viewControllers().size(), 1);
  app->goToDesignationViewController(QStringLiteral("LogIn"));
  EXPECT_EQ(app->window()->rootViewController(), app->logInViewNav());
}

struct TabCase {
  int index;
  const char* title;
  const char* image;
  const char* selectedImage;

  friend void PrintTo(const TabCase& c, std::ostream* os) { *os << c.title; }
};

const TabCase kTabs[] = {{0, "提醒列表", "btn_calllist_nor.png", "btn_calllist_sel.png"},
                         {1, "设置中心", "btn_set_nor.png", "btn_set_sel.png"},
                         {2, "关于", "btn_inf_nor.png", "btn_inf_sel.png"}};

class TabItemTest : public AppTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabItemTest, HasItsTitleImagesAndColours) {
  launch();
  const QList<ui::TabBarItem*> items = app->tabBarController()->tabBar()->items();
  ASSERT_EQ(items.size(), 3);
  const ui::TabBarItem* item = items[GetParam().index];
  EXPECT_EQ(item->title(), QString::fromUtf8(GetParam().title));
  EXPECT_EQ(item->image(), ui::Image::named(QString::fromLatin1(GetParam().image)));
  EXPECT_EQ(item->selectedImage(), ui::Image::named(QString::fromLatin1(GetParam().selectedImage)));
  EXPECT_EQ(item->titleColor(ui::TabBarItem::State::Normal), QColor(99, 114, 139));
  EXPECT_EQ(item->titleColor(ui::TabBarItem::State::Selected), QColor(26, 111, 238));
  EXPECT_EQ(item->titleFont(ui::TabBarItem::State::Normal), ui::Font::boldSystem(11));
  EXPECT_EQ(item->titleFont(ui::TabBarItem::State::Selected), ui::Font::boldSystem(11));
}

INSTANTIATE_TEST_SUITE_P(Tabs, TabItemTest, ::testing::ValuesIn(kTabs),
                         [](const auto& info) { return "Tab" + std::to_string(info.param.index); });

struct BarCase {
  const char* name;
  const char* systemVersion;
  const char* background;

  friend void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }
};

const BarCase kBars[] = {{"Six", "6.1", "top.png"}, {"Seven", "7.0", "top_128.png"}};

class BarBackgroundTest : public AppTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(BarBackgroundTest, EveryNavigationBarAndTheTabBarGetTheirBackgrounds) {
  testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().systemVersion));
  launch();
  const QImage background = ui::Image::named(QString::fromLatin1(GetParam().background));
  EXPECT_EQ(app->logInViewNav()->navigationBar()->backgroundImage(), background);
  for (ui::ViewController* tab : app->tabBarController()->viewControllers()) {
    EXPECT_EQ(qobject_cast<ui::NavigationController*>(tab)->navigationBar()->backgroundImage(), background);
  }
  const QImage mist = ColorImage::ImageCreateWithColor(QColor(238, 241, 248));
  EXPECT_EQ(app->tabBarController()->tabBar()->backgroundImage(), mist);
  EXPECT_EQ(app->tabBarController()->tabBar()->selectionIndicatorImage(), mist);
}

INSTANTIATE_TEST_SUITE_P(SystemVersions, BarBackgroundTest, ::testing::ValuesIn(kBars),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReplyCountCase {
  const char* name;
  qint64 stored;
  int newReplies;  // -1: a check without user information
  qint64 expected;

  friend void PrintTo(const ReplyCountCase& c, std::ostream* os) { *os << c.name; }
};

const ReplyCountCase kReplyCounts[] = {
    {"AddsToTheUnseen", 2, 3, 5},
    {"StartsFromNothing", 0, 3, 3},
    {"NoNewReplies", 2, 0, 2},
    {"CheckWithoutUserInfo", 2, -1, 2},
};

class FeedbackReplyCountTest : public AppTest, public ::testing::WithParamInterface<ReplyCountCase> {};

TEST_P(FeedbackReplyCountTest, CountsNewRepliesAndTellsTheAboutScreen) {
  launch();
  kits::FeedbackKit::sharedInstance().waitUntilIdle();
  settle();
  defaults().setInteger(GetParam().stored, SettingsKeys::feedbackReplyCount.key());
  int told = 0;
  platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("GetFeedback"),
                                                            [&told](const platform::Notification&) { ++told; });
  QVariantMap userInfo;
  if (GetParam().newReplies >= 0) {
    QVariantList replies;
    for (int i = 0; i < GetParam().newReplies; ++i) replies << QVariantMap{{QStringLiteral("id"), i + 1}};
    userInfo.insert(QStringLiteral("newReplies"), replies);
  }
  platform::NotificationCenter::defaultCenter().postNotificationName(kits::kFeedbackCheckFinishedNotification, {},
                                                                     userInfo);
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  EXPECT_EQ(defaults().integerForKey(SettingsKeys::feedbackReplyCount.key()), GetParam().expected);
  EXPECT_EQ(told, GetParam().expected != GetParam().stored ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Checks, FeedbackReplyCountTest, ::testing::ValuesIn(kReplyCounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, BecomingActiveEndsTheShareHandedToAnotherProgram) {
  launch();
  kits::SocialShareKit::sharedInstance().noteHandOff(kits::kShareToSms);
  app->applicationDidBecomeActive();
  EXPECT_EQ(kits::SocialShareKit::sharedInstance().pendingHandOff(), QString());
}

}  // namespace
