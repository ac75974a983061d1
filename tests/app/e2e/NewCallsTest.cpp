#include <QGuiApplication>

#include "app/e2e/AppTest.h"
#include "platform/env/Environment.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "records/screens/RecordViewController.h"
#include "support/TestNotificationService.h"

// New calls told on the desktop, through a notification service on this program's
// private session bus, and counted on the records tab, in the running application.
namespace {

constexpr int kRecordsTab = 0;
constexpr int kSettingsTab = 1;

class NewCallsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(desktop.registered()) << "no private session bus: run under dbus-run-session";
    platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(kNumber),
                                                             QStringLiteral("loginphonenumber"));
  }

  RecordViewController* records() const {
    auto* navigation =
        qobject_cast<ui::NavigationController*>(app->tabBarController()->viewControllers().at(kRecordsTab));
    return navigation ? qobject_cast<RecordViewController*>(navigation->viewControllers().value(0)) : nullptr;
  }
  QString badge() const { return records()->tabBarItem()->badgeValue(); }
  size_t pageRequests() { return services.services().requests().list("/missedcalls/").size(); }

  // The user comes back to the application, which refreshes the list; returns once that
  // download has been handled.
  void becomeActive() {
    ASSERT_TRUE(waitUntil([&] { return records()->canLoadData() && !records()->isLoading(); }));
    const size_t before = pageRequests();
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(
        waitUntil([&] { return pageRequests() > before && records()->canLoadData() && !records()->isLoading(); }));
    settle();
  }

  void addCall(const char* caller, int minutesAgo) {
    services.services().state().addMissedCall(
        QString::fromLatin1(kNumber),
        {QString::fromLatin1(caller), platform::Environment::current().now().addSecs(-60 * minutesAgo)});
  }

  TestNotificationService desktop;
};

TEST_F(NewCallsTest, NewCallsAreAnnouncedOnceCountedOnTheTabAndAClickShowsThem) {
  launch();
  ASSERT_NE(records(), nullptr);
  // The number's first download fills the list and announces nothing.
  ASSERT_TRUE(waitUntil([&] { return records()->listViewArray().size() == 3; }));
  becomeActive();
  EXPECT_EQ(desktop.posted().size(), 0u);
  EXPECT_EQ(badge(), QString());

  app->tabBarController()->setSelectedIndex(kSettingsTab);
  addCall("13611110000", 2);
  addCall("13800138000", 1);  // the contact's number
  becomeActive();
  ASSERT_EQ(desktop.posted().size(), 1u);
  EXPECT_EQ(desktop.posted().back().summary, QStringLiteral("2 个未接来电"));
  EXPECT_EQ(desktop.posted().back().body, QString::fromUtf8(kContactName));
  EXPECT_EQ(badge(), QStringLiteral("2"));
  EXPECT_EQ(records()->tabBarItem()->accessibilityBadgeText(), QStringLiteral("2 个未接来电"));

  // The user deletes a call that the service still holds: delivered again, it is no news.
  const platform::ObjectRef deleted = records()->listViewArray().front();
  ASSERT_TRUE(NivoraCoerData::sharedCoerData().deleteEntity(
      RecordList::entityName, QString::fromLatin1(kNumber), RecordList::mainCallKey,
      deleted->valueForKey(RecordList::mainCallKey).value_or(QString()), RecordList::callTimeKey,
      deleted->valueForKey(RecordList::callTimeKey).value_or(QString())));
  becomeActive();
  EXPECT_EQ(desktop.posted().size(), 1u);
  addCall("13611110001", 0);
  becomeActive();
  ASSERT_EQ(desktop.posted().size(), 2u);
  EXPECT_EQ(desktop.posted().back().summary, QStringLiteral("1 个未接来电"));
  EXPECT_EQ(desktop.posted().back().body, QStringLiteral("13611110001"));
  EXPECT_EQ(badge(), QStringLiteral("3"));

  // A click on the first notification: the records tab, whose calls are now seen.
  desktop.emitActionInvoked(desktop.posted().front().id, QStringLiteral("default"));
  ASSERT_TRUE(waitUntil([&] { return app->tabBarController()->selectedIndex() == kRecordsTab; }));
  EXPECT_TRUE(waitUntil([&] { return badge().isEmpty(); }));
}

TEST_F(NewCallsTest, ShowingTheRecordsTabClearsTheCount) {
  launch();
  ASSERT_TRUE(waitUntil([&] { return records()->listViewArray().size() == 3; }));
  app->tabBarController()->setSelectedIndex(kSettingsTab);
  addCall("13611110000", 1);
  becomeActive();
  ASSERT_EQ(badge(), QStringLiteral("1"));
  app->tabBarController()->setSelectedIndex(kRecordsTab);
  EXPECT_TRUE(waitUntil([&] { return badge().isEmpty(); }));
  // Calls that come while the list is shown are seen as they come.
  addCall("13611110001", 0);
  becomeActive();
  EXPECT_EQ(desktop.posted().size(), 2u);
  EXPECT_EQ(badge(), QString());
}

}  // namespace
