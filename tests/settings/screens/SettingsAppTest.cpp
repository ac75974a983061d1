#include "settings/screens/SettingsAppTest.h"

#include <QDir>
#include <QThreadPool>

#include "app/AddressBookAccessPrompt.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/settings/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Touch.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "settings/AppCheckSwitch.h"
#include "settings/screens/RespectViewController.h"
#include "settings/screens/SettingViewController.h"
#include "support/AppLaunch.h"
#include "support/RecordingUrlOpenerSink.h"
#include "support/TestHome.h"

namespace {

const QStringList kTakenSchemes = {QStringLiteral("tel"), QStringLiteral("sms"), QStringLiteral("http"),
                                   QStringLiteral("https")};

ui::ViewController* rootOfTab(ui::TabBarController* tabs, int index) {
  auto* navigation = qobject_cast<ui::NavigationController*>(tabs->viewControllers().value(index));
  return navigation ? navigation->viewControllers().value(0) : nullptr;
}

ui::TableView* tableOf(ui::ViewController* screen) {
  if (!screen) return nullptr;
  if (auto* table = qobject_cast<ui::TableView*>(screen->view())) return table;
  return screen->view()->findChild<ui::TableView*>();
}

}  // namespace

SettingsAppTest::SettingsAppTest() { setSwitchOpen(false); }

void SettingsAppTest::loadScenario(const QByteArray& json) {
  QString error;
  if (!services.services().loadScenario(json, &error)) ADD_FAILURE() << error.toStdString();
}

void SettingsAppTest::setSwitchOpen(bool open) {
  loadScenario(QByteArray(R"({"missedCalls": [{"user": "13912345678", "caller": "13800138000", "minutesAgo": 5}],
                              "switch": {"{version}": )") +
               (open ? "true" : "false") + R"(}, "banner": {"link": "https://ads.example.com/landing?from=nivora"}})");
}

void SettingsAppTest::installQQ() {
  platform::UrlOpener::setHandler(QStringLiteral("mqqapi"), [](const QUrl&) { return true; });
}

void SettingsAppTest::SetUp() {
  useHandset();
  platform::UserDefaults::standardUserDefaults().setObject(QString::fromLatin1(kNumber),
                                                           QStringLiteral("loginphonenumber"));
  // A registered user has answered the address book's question long ago.
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
  AddressBookAccessPrompt::install();
  for (const QString& scheme : kTakenSchemes) platform::UrlOpener::setHandler(scheme, [](const QUrl&) { return true; });
  testing_support::RecordingUrlOpenerSink::installed();
  ui::WebView::setUrlOpener([](const QUrl& url) { platform::UrlOpener::openURL(url); });
}

void SettingsAppTest::TearDown() {
  app_launch::waitForBackgroundWork(services.services());
  app.reset();
  settle();
  // Background work (the switch refresh, banner downloads) ends before the services stop.
  QThreadPool::globalInstance()->waitForDone();
  AppCheckSwitch::waitForRefresh();
  settle();
  ui::WebView::setUrlOpener(nullptr);
}

void SettingsAppTest::launch() {
  app = app_launch::launch();
  ASSERT_NE(app, nullptr);
  // The records tab downloads first, under an overlay that takes every touch.
  ASSERT_TRUE(waitUntil([this] {
    return !platform::UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("LastUpdated")).isEmpty() &&
           !overlayShowing(app->window());
  }));
  settle();
}

void SettingsAppTest::tapTab(int index) {
  ui::TabBar* bar = app->tabBarController()->tabBar();
  touch::tap(bar, bar->itemRect(index).center());
  settle();
}

SettingViewController* SettingsAppTest::settingsScreen() const {
  return qobject_cast<SettingViewController*>(rootOfTab(app->tabBarController(), 1));
}

RespectViewController* SettingsAppTest::aboutScreen() const {
  return qobject_cast<RespectViewController*>(rootOfTab(app->tabBarController(), 2));
}

ui::ViewController* SettingsAppTest::topViewController() const { return AppDriver::topViewController(app->window()); }

ui::TableViewCell* SettingsAppTest::cellTitled(ui::ViewController* screen, const QString& title) {
  ui::TableView* table = tableOf(screen);
  if (!table) return nullptr;
  for (ui::TableViewCell* cell : table->visibleCells()) {
    if (cell->textLabel()->text() == title) return cell;
  }
  return nullptr;
}

bool SettingsAppTest::tapRowTitled(ui::ViewController* screen, const QString& title) {
  ui::TableViewCell* cell = cellTitled(screen, title);
  if (!cell) return false;
  touch::tap(cell);
  settle();
  return true;
}

QStringList SettingsAppTest::rowTitles(ui::ViewController* screen, int section) {
  ui::TableView* table = tableOf(screen);
  QStringList titles;
  if (!table) return titles;
  for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
    ui::TableViewCell* cell = table->cellForRowAtIndexPath({section, row});
    titles << (cell ? cell->textLabel()->text() : QString());
  }
  return titles;
}

size_t SettingsAppTest::requestsTo(const std::string& pathPrefix) {
  return services.services().requests().list(pathPrefix).size();
}

QList<QUrl> SettingsAppTest::openedUrls() { return testing_support::RecordingUrlOpenerSink::installed().urls.all(); }

void SettingsAppTest::snapshot(const QString& name) {
  QDir().mkpath(QStringLiteral(NIVORA_SCREENSHOT_DIR));
  EXPECT_TRUE(ui::Snapshot::writePng(app->window(), QStringLiteral(NIVORA_SCREENSHOT_DIR "/%1.png").arg(name)));
}
