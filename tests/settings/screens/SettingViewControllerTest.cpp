// The settings tab: the registered number, the guide, log-out, and the banner ad that only
// a closed switch asks for.
#include "BuildSettings.h"
#include "account/screens/LogInViewController.h"
#include "account/screens/ShowImageViewController.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "records/screens/RecirdTableViewCell.h"
#include "records/screens/RecordViewController.h"
#include "settings/screens/BannerAdView.h"
#include "settings/screens/SettingViewController.h"
#include "settings/screens/SettingsAppTest.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

// The texts of the labels on the number header (the table's views that are no cell's).
QStringList headerTexts(SettingViewController* screen) {
  QStringList texts;
  for (ui::Label* label : screen->SettingListView()->findChildren<ui::Label*>()) {
    bool inCell = false;
    for (QObject* p = label->parent(); p && !inCell; p = p->parent()) inCell = qobject_cast<ui::TableViewCell*>(p);
    if (!inCell && !label->hidden()) texts << label->text();
  }
  return texts;
}

class SettingScreenTest : public SettingsAppTest {
 protected:
  SettingViewController* openSettings() {
    launch();
    tapTab(1);
    return settingsScreen();
  }
  bool bannerSettled(BannerAdView* banner, size_t requests) {
    return waitUntil([&] { return requestsTo("/banner/") == requests && !banner->isLoading(); });
  }
};

TEST_F(SettingScreenTest, ShowsTheNumberOverTheGuideAndLogOutRows) {
  SettingViewController* screen = openSettings();
  ASSERT_EQ(topViewController(), screen);
  EXPECT_EQ(rowTitles(screen, 0), QStringList({"开启和关闭教程"}));
  EXPECT_EQ(rowTitles(screen, 1), QStringList({"退出登录"}));
  EXPECT_EQ(headerTexts(screen), QStringList({"我的号码", kNumber}));

  ui::TableView* table = screen->SettingListView();
  EXPECT_EQ(table->rectForRow({0, 0}), QRectF(0, 100, 320, 50));
  EXPECT_EQ(table->rectForRow({1, 0}), QRectF(0, 170, 320, 50));
  ui::TableViewCell* guide = cellTitled(screen, QStringLiteral("开启和关闭教程"));
  ui::TableViewCell* logOut = cellTitled(screen, QStringLiteral("退出登录"));
  ASSERT_TRUE(guide && logOut);
  EXPECT_EQ(guide->imageView()->image(), ui::Image::named(QStringLiteral("icon_call.png")));
  EXPECT_EQ(guide->textLabel()->textAlignment(), ui::TextAlignment::Left);
  EXPECT_TRUE(logOut->imageView()->image().isNull());
  EXPECT_EQ(logOut->textLabel()->textAlignment(), ui::TextAlignment::Center);
  EXPECT_EQ(logOut->backgroundColor(), QColor(250, 250, 250));
}

TEST_F(SettingScreenTest, TheNumberFollowsTheStoredValueEachTimeTheScreenAppears) {
  SettingViewController* screen = openSettings();
  tapTab(2);
  defaults().setObject(QStringLiteral("13700000000"), QStringLiteral("loginphonenumber"));
  tapTab(1);
  EXPECT_EQ(headerTexts(screen), QStringList({"我的号码", "13700000000"}));
}

TEST_F(SettingScreenTest, SwitchClosedAsksForOneBannerWhichThenStays) {
  SettingViewController* screen = openSettings();
  ASSERT_FALSE(app->isOpen());
  BannerAdView* banner = screen->GABannerView();
  ASSERT_TRUE(waitUntil([&] { return !banner->hidden(); }));
  EXPECT_EQ(banner->alpha(), 1.0);
  EXPECT_FALSE(banner->adImage().isNull());
  EXPECT_EQ(banner->adUnitID(), QString::fromLatin1(build_settings::BannerAdUnitId));
  EXPECT_EQ(banner->rootViewController(), screen);
  EXPECT_EQ(banner->delegate(), static_cast<BannerAdViewDelegate*>(screen));
  EXPECT_EQ(banner->frame(), QRectF(0, screen->view()->frame().height() - 50, 320, 50));
  snapshot(QStringLiteral("settings-switch-closed"));

  tapTab(2);
  tapTab(1);
  tapTab(0);
  tapTab(1);
  EXPECT_EQ(requestsTo("/banner/"), 1u);
  EXPECT_FALSE(banner->hidden());
}

TEST_F(SettingScreenTest, ATappedBannerOpensItsLink) {
  SettingViewController* screen = openSettings();
  BannerAdView* banner = screen->GABannerView();
  ASSERT_TRUE(waitUntil([&] { return !banner->hidden(); }));
  touch::tap(banner);
  ASSERT_FALSE(openedUrls().isEmpty());
  EXPECT_EQ(openedUrls().last(), QUrl(QStringLiteral("https://ads.example.com/landing?from=nivora")));
}

TEST_F(SettingScreenTest, SwitchOpenAsksForNoBanner) {
  setSwitchOpen(true);
  SettingViewController* screen = openSettings();
  ASSERT_TRUE(app->isOpen());
  tapTab(2);
  tapTab(1);
  EXPECT_FALSE(screen->GABannerView()->isLoading());
  EXPECT_TRUE(screen->GABannerView()->hidden());
  EXPECT_EQ(requestsTo("/banner/"), 0u);
  snapshot(QStringLiteral("settings-switch-open"));
}

TEST_F(SettingScreenTest, WithoutAnAdTheBannerStaysHiddenAndTheNextVisitAsksAgain) {
  loadScenario(R"({"missedCalls": [{"user": "13912345678", "caller": "13800138000", "minutesAgo": 5}],
                   "switch": {"{version}": false}})");
  SettingViewController* screen = openSettings();
  BannerAdView* banner = screen->GABannerView();
  ASSERT_TRUE(bannerSettled(banner, 1));
  EXPECT_TRUE(banner->hidden());
  tapTab(2);
  tapTab(1);
  ASSERT_TRUE(bannerSettled(banner, 2));
  EXPECT_TRUE(banner->hidden());
}

TEST_F(SettingScreenTest, LogOutForgetsTheNumberAndShowsTheRegistrationScreen) {
  SettingViewController* screen = openSettings();
  ASSERT_TRUE(tapRowTitled(screen, QStringLiteral("退出登录")));
  EXPECT_EQ(defaults().objectForKey(QStringLiteral("loginphonenumber")), QVariant(QString()));
  EXPECT_EQ(app->window()->rootViewController(), app->logInViewNav());
  EXPECT_NE(qobject_cast<LogInViewController*>(topViewController()), nullptr);
}

TEST_F(SettingScreenTest, TheGuideRowPushesTheGuideForSettingsWithoutTheTabBar) {
  SettingViewController* screen = openSettings();
  ASSERT_TRUE(tapRowTitled(screen, QStringLiteral("开启和关闭教程")));
  auto* guide = qobject_cast<ShowImageViewController*>(topViewController());
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->superViewName(), QStringLiteral("setting"));
  EXPECT_TRUE(app->tabBarController()->tabBar()->hidden());
  EXPECT_FALSE(screen->SettingListView()->indexPathForSelectedRow().has_value());
}

// The option below log-out: off at first; switched on it is stored, shown again on the
// next visit, and the records tab then shows one caller's calls of the day as one row.
TEST_F(SettingScreenTest, TheRepeatedCallsSwitchIsOffAtFirstAndItsChoiceIsKept) {
  loadScenario(R"({"missedCalls": [{"user": "13912345678", "caller": "13800138000", "minutesAgo": 1},
                                   {"user": "13912345678", "caller": "13800138000", "minutesAgo": 2}],
                   "switch": {"{version}": false}})");
  SettingViewController* screen = openSettings();
  EXPECT_EQ(rowTitles(screen, 2), QStringList({"合并重复来电"}));
  EXPECT_EQ(screen->SettingListView()->rectForRow({2, 0}), QRectF(0, 240, 320, 50));
  ui::TableViewCell* option = cellTitled(screen, QStringLiteral("合并重复来电"));
  ASSERT_NE(option, nullptr);
  auto* toggle = qobject_cast<ui::Switch*>(option->accessoryView());
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(defaults().boolForKey(QStringLiteral("groupRepeatedCalls")));

  touch::tap(toggle);
  EXPECT_TRUE(toggle->isOn());
  ASSERT_TRUE(defaults().synchronize());
  EXPECT_TRUE(platform::UserDefaults(defaults().filePath()).boolForKey(QStringLiteral("groupRepeatedCalls")));

  tapTab(0);
  auto* records = qobject_cast<RecordViewController*>(topViewController());
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->tableView()->numberOfRowsInSection(0), 1);
  auto* row = qobject_cast<RecirdTableViewCell*>(records->tableView()->cellForRowAtIndexPath({0, 0}));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->titleFirst()->text(), "13800138000 (2)");

  tapTab(1);
  toggle = qobject_cast<ui::Switch*>(cellTitled(screen, QStringLiteral("合并重复来电"))->accessoryView());
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->isOn());
  touch::tap(toggle);
  EXPECT_FALSE(defaults().boolForKey(QStringLiteral("groupRepeatedCalls")));
  tapTab(0);
  EXPECT_EQ(records->tableView()->numberOfRowsInSection(0), 2);
}

}  // namespace
