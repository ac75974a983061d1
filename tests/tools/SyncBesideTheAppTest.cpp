// nivora-tool sync run as a program on the installation home of a running application (the
// whole app in this process, offscreen, against the reference services over real HTTP):
// the app's list then shows every call once, and a call the user deleted stays deleted.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSet>
#include <memory>

#include "app/AppDelegate.h"
#include "platform/env/Dispatch.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/StartupSettings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "records/screens/RecordViewController.h"
#include "services/ReferenceServicesFixture.h"
#include "services/ServiceTime.h"
#include "support/AppDriver.h"
#include "support/AppLaunch.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

const QString kNumber = QStringLiteral("13912345678");

QDateTime serviceTime(const char* text) { return *services::service_time::parseCallTime(QString::fromLatin1(text)); }

class SyncBesideTheAppTest : public ::testing::Test, protected AppDriver {
 protected:
  // The registered number has 45 calls (three pages), the newest at 11:59, a minute apart.
  void SetUp() override {
    useHandset();
    testing_support::startManualClock();
    for (int i = 0; i < 45; ++i)
      fixture_.services().state().addMissedCall(kNumber, {QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')),
                                                          serviceTime("2014/10/20 11:59:00").addSecs(-60 * i)});
    platform::UserDefaults::standardUserDefaults().setObject(kNumber, QStringLiteral("loginphonenumber"));
    app_ = app_launch::launch();
    ASSERT_NE(app_, nullptr);
  }

  void TearDown() override {
    if (sync_.state() != QProcess::NotRunning) sync_.waitForFinished(60000);
    app_launch::waitForBackgroundWork(fixture_.services());
    app_.reset();
    settle();
    testing_support::stopManualClock();
  }

  RecordViewController* recordsScreen() const {
    auto* navigation = qobject_cast<ui::NavigationController*>(app_->tabBarController()->viewControllers().value(0));
    return navigation ? qobject_cast<RecordViewController*>(navigation->viewControllers().value(0)) : nullptr;
  }

  // Asks for page 1 as a pull-to-refresh does; the screen tells dataHandled when done.
  static void startRefresh(RecordViewController* screen) {
    platform::Dispatch::performInBackground([screen] { screen->requestLoadData(QStringLiteral("first")); });
  }

  void startSync() {
    QProcessEnvironment environment = platform::programEnvironment();
    environment.insert(QStringLiteral("NIVORA_HOME"), testing_support::testHome());
    sync_.setProcessEnvironment(environment);
    sync_.start(QStringLiteral(NIVORA_TOOL_PATH), {QStringLiteral("sync")});
  }

  // The list the screen shows: caller and call time of each row, in order.
  static QStringList rows(RecordViewController* screen) {
    QStringList shown;
    for (const platform::ObjectRef& record : screen->listViewArray())
      shown << record->valueForKey(RecordList::mainCallKey).value_or(QString()) + u' ' +
                   record->valueForKey(RecordList::callTimeKey).value_or(QString());
    return shown;
  }

  services::ReferenceServicesFixture fixture_;
  std::unique_ptr<AppDelegate> app_;
  QProcess sync_;
};

TEST_F(SyncBesideTheAppTest, TheAppShowsWhatSyncStoredOnceAndKeepsTheUsersDeletion) {
  RecordViewController* screen = recordsScreen();
  ASSERT_NE(screen, nullptr);
  // The app has read page 1 since it appeared.
  ASSERT_TRUE(waitUntil([&] { return screen->listViewArray().size() == 20; }));
  int handled = 0;
  QObject::connect(screen, &RecordViewController::dataHandled, screen, [&handled] { ++handled; });

  // The user deletes a call, and a call arrives that the app and sync will both find.
  ASSERT_TRUE(NivoraCoerData::sharedCoerData().deleteEntity(RecordList::entityName, kNumber, RecordList::mainCallKey,
                                                            QStringLiteral("13800000003"), RecordList::callTimeKey,
                                                            QStringLiteral("2014/10/20 11:56:00")));
  fixture_.services().state().addMissedCall(kNumber,
                                            {QStringLiteral("13600000000"), serviceTime("2014/10/20 12:30:00")});

  startSync();
  startRefresh(screen);
  ASSERT_TRUE(waitUntil([&] { return handled == 1 && sync_.state() == QProcess::NotRunning; }, 60));
  EXPECT_EQ(sync_.exitCode(), 0) << sync_.readAllStandardError().toStdString();
  // Pages 2 and 3, and the new call unless the app stored it first.
  const QByteArray told = sync_.readAllStandardOutput();
  EXPECT_TRUE(told == "26 new calls\n" || told == "25 new calls\n") << told.toStdString();

  startRefresh(screen);
  ASSERT_TRUE(waitUntil([&] { return handled == 2; }));
  const QStringList shown = rows(screen);
  EXPECT_EQ(shown.size(), 45);  // 45 calls, one new, one deleted
  EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
  EXPECT_FALSE(shown.contains(QStringLiteral("13800000003 2014/10/20 11:56:00")));
  EXPECT_EQ(shown.value(0), QStringLiteral("13600000000 2014/10/20 12:30:00"));
  EXPECT_EQ(shown.value(44), QStringLiteral("13800000044 2014/10/20 11:15:00"));
}

}  // namespace
