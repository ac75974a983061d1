// The about tab: its rows by the remote switch, the version, and the badge of unread
// feedback replies.
#include <QDateTime>

#include "app/AppDelegate.h"
#include "kits/FeedbackKit.h"
#include "platform/env/Device.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"
#include "settings/SettingsKeys.h"
#include "settings/screens/FeedbackViewController.h"
#include "settings/screens/RespecTableViewCell.h"
#include "settings/screens/RespectViewController.h"
#include "settings/screens/SettingViewController.h"
#include "settings/screens/SettingsAppTest.h"
#include "support/TestHome.h"

namespace {

platform::UserDefaults& defaults() { return platform::UserDefaults::standardUserDefaults(); }

const QString kFeedbackRow = QStringLiteral("意见反馈");

class AboutScreenTest : public SettingsAppTest {
 protected:
  RespectViewController* openAbout() {
    launch();
    tapTab(2);
    return aboutScreen();
  }
  void addReply(const QString& text) {
    services.services().state().change([&](services::ServiceData& d) {
      d.feedback.push_back({d.nextFeedbackId++, QString(), true, text, QDateTime::currentDateTime()});
    });
  }
  ui::ViewController* settingsScreenShown() {
    tapTab(1);
    return settingsScreen();
  }
  static ui::Label* badgeOf(ui::ViewController* screen, const QString& title) {
    auto* cell = static_cast<RespecTableViewCell*>(cellTitled(screen, title));
    return cell ? cell->tagLab() : nullptr;
  }
  // Titles of the rows whose badge shows.
  static QStringList badgedRows(RespectViewController* screen) {
    QStringList rows;
    for (ui::TableViewCell* cell : screen->RespectListView()->visibleCells()) {
      if (!static_cast<RespecTableViewCell*>(cell)->tagLab()->hidden()) rows << cell->textLabel()->text();
    }
    return rows;
  }
};

struct RowsCase {
  const char* name;
  bool switchOpen;
  QStringList firstSection;
};

class AboutRowsTest : public AboutScreenTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(AboutRowsTest, OffersSharingOnlyWhileTheSwitchIsOpen) {
  setSwitchOpen(GetParam().switchOpen);
  RespectViewController* screen = openAbout();
  ASSERT_EQ(app->isOpen(), GetParam().switchOpen);
  EXPECT_EQ(rowTitles(screen, 0), GetParam().firstSection);
  EXPECT_EQ(rowTitles(screen, 1), QStringList({"当前版本"}));
  // Rows of 50 under headers of 25, sections closed by footers of 10.
  const double firstSection = 25 + 50.0 * GetParam().firstSection.size() + 10;
  EXPECT_EQ(screen->RespectListView()->rectForRow({0, 0}), QRectF(0, 25, 320, 50));
  EXPECT_EQ(screen->RespectListView()->rectForRow({1, 0}), QRectF(0, firstSection + 25, 320, 50));
}

INSTANTIATE_TEST_SUITE_P(Switch, AboutRowsTest,
                         ::testing::Values(RowsCase{"Open", true, {"分享好友", "意见反馈", "用户协议"}},
                                           RowsCase{"Closed", false, {"意见反馈", "用户协议"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutScreenTest, TheVersionRowShowsTheShortVersionAndCannotBeSelected) {
  RespectViewController* screen = openAbout();
  ui::TableViewCell* cell = cellTitled(screen, QStringLiteral("当前版本"));
  ASSERT_NE(cell, nullptr);
  auto* version = qobject_cast<ui::Label*>(cell->accessoryView());
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->text(), QStringLiteral(NIVORA_PROJECT_VERSION));
  EXPECT_EQ(version->frame().size(), QSizeF(60, 30));
  EXPECT_EQ(version->textAlignment(), ui::TextAlignment::Right);
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCell::SelectionStyle::None);
  // Only the version row carries it, however the cells are reused.
  screen->GetFeedback();
  for (ui::TableViewCell* other : screen->RespectListView()->visibleCells()) {
    if (other->textLabel()->text() != QStringLiteral("当前版本")) {
      EXPECT_EQ(other->accessoryView(), nullptr);
    }
  }
}

struct LookCase {
  const char* name;
  const char* systemVersion;
  const char* barImage;
  ui::StatusBar::Style statusBar;
  ui::TableViewCell::SelectionStyle selection;
};

class AboutLookTest : public AboutScreenTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(AboutLookTest, FollowsTheSystemVersion) {
  testing_support::handset().setSystemVersion(QString::fromLatin1(GetParam().systemVersion));
  RespectViewController* screen = openAbout();
  EXPECT_EQ(screen->navigationController()->navigationBar()->backgroundImage(),
            ui::Image::named(QString::fromLatin1(GetParam().barImage)));
  EXPECT_EQ(ui::StatusBar::style(), GetParam().statusBar);
  EXPECT_FALSE(ui::StatusBar::hidden());
  EXPECT_EQ(cellTitled(screen, kFeedbackRow)->selectionStyle(), GetParam().selection);
  EXPECT_EQ(cellTitled(settingsScreenShown(), QStringLiteral("退出登录"))->selectionStyle(), GetParam().selection);
}

INSTANTIATE_TEST_SUITE_P(Versions, AboutLookTest,
                         ::testing::Values(LookCase{"Six", "6.1", "top.png", ui::StatusBar::Style::Default,
                                                    ui::TableViewCell::SelectionStyle::Gray},
                                           LookCase{"Seven", "7.0", "top_128.png", ui::StatusBar::Style::LightContent,
                                                    ui::TableViewCell::SelectionStyle::Default}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadgeCase {
  const char* name;
  qint64 unread;
  const char* text;  // nullptr: no badge
  double width;
};

class BadgeTest : public AboutScreenTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(BadgeTest, ShowsTheUnreadCountOnTheFeedbackRowOnly) {
  defaults().setInteger(GetParam().unread, SettingsKeys::feedbackReplyCount.key());
  RespectViewController* screen = openAbout();
  // Reloads reuse the cells in another order; the badge must stay with its row.
  for (int reload = 0; reload < 3; ++reload) {
    if (!GetParam().text) {
      EXPECT_EQ(badgedRows(screen), QStringList());
      continue;
    }
    EXPECT_EQ(badgedRows(screen), QStringList({kFeedbackRow}));
    ui::Label* badge = badgeOf(screen, kFeedbackRow);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->text(), QString::fromLatin1(GetParam().text));
    EXPECT_EQ(badge->frame(), QRectF(90, 8, GetParam().width, 17));
    EXPECT_EQ(badge->cornerRadius(), 8.5);
    EXPECT_TRUE(badge->clipsToBounds());
    platform::NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("GetFeedback"));
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, BadgeTest,
                         ::testing::Values(BadgeCase{"None", 0, nullptr, 0}, BadgeCase{"One", 1, "1", 17},
                                           BadgeCase{"Twelve", 12, "12", 25}, BadgeCase{"Hundred", 100, "100", 33}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutScreenTest, AReplyShowsTheBadgeAndOpeningFeedbackResetsIt) {
  addReply(QStringLiteral("您好，新版本已经修复了这个问题。"));
  RespectViewController* screen = openAbout();
  ASSERT_TRUE(waitUntil([&] { return badgedRows(screen) == QStringList({kFeedbackRow}); }));
  EXPECT_EQ(badgeOf(screen, kFeedbackRow)->text(), QStringLiteral("1"));
  EXPECT_EQ(defaults().integerForKey(SettingsKeys::feedbackReplyCount.key()), 1);
  snapshot(QStringLiteral("about-feedback-badge"));

  ASSERT_TRUE(tapRowTitled(screen, kFeedbackRow));
  EXPECT_EQ(defaults().integerForKey(SettingsKeys::feedbackReplyCount.key()), 0);
  auto* feedback = qobject_cast<FeedbackViewController*>(topViewController());
  ASSERT_NE(feedback, nullptr);

  touch::tap(feedback->navigationController()->navigationBar()->leftButton());
  settle();
  EXPECT_EQ(topViewController(), screen);
  kits::FeedbackKit::sharedInstance().waitUntilIdle();
  settle();
  EXPECT_EQ(badgedRows(screen), QStringList());
  EXPECT_EQ(defaults().integerForKey(SettingsKeys::feedbackReplyCount.key()), 0);
}

}  // namespace
