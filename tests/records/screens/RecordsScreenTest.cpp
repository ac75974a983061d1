#include "records/screens/RecordsScreenTest.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTest>
#include <QTimeZone>
#include <QWindow>

#include "account/AddressBookPeration.h"
#include "platform/contacts/AddressBook.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "records/screens/RecirdTableViewCell.h"
#include "services/ServiceTime.h"
#include "support/RecordingUrlOpenerSink.h"
#include "support/TestHome.h"

namespace records_screens_test {

QDateTime TestEnvironment::now() const { return QDateTime(QDate(2014, 10, 20), QTime(12, 0), QTimeZone(8 * 3600)); }

platform::HttpResponse TestEnvironment::transfer(const platform::HttpRequest& request) {
  lastTimeoutSeconds.store(request.timeoutSeconds);
  platform::HttpRequest sent = request;
  if (const double shortened = shortenedTimeoutSeconds.load(); shortened > 0) sent.timeoutSeconds = shortened;
  return ForwardingEnvironment::transfer(sent);
}

void RecordsScreenTest::SetUp() {
  // Before any thread of the services or of the app reads them.
  platform::Environment::install(&environment_);
  fixture_ = std::make_unique<services::ReferenceServicesFixture>();

  testing_support::startManualClock();
  useHandset();
  platform::UserDefaults::standardUserDefaults().setObject(kOwner, QStringLiteral("loginphonenumber"));
  platform::UrlOpener::setHandler(QStringLiteral("tel"), [](const QUrl&) { return true; });
  platform::UrlOpener::setHandler(QStringLiteral("sms"), [](const QUrl&) { return true; });
  testing_support::RecordingUrlOpenerSink::installed();

  window_ = new ui::Window;
  window_->makeKeyAndVisible();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
}

void RecordsScreenTest::TearDown() {
  delete navigation_;
  delete window_;
  settle();
  testing_support::stopManualClock();
  testing_support::handset().setOffline(false);
  fixture_.reset();
  platform::Environment::install(nullptr);
}

void RecordsScreenTest::addServiceCalls(const std::vector<std::pair<QString, QString>>& calls) {
  for (const auto& [caller, time] : calls) {
    const std::optional<QDateTime> moment = services::service_time::parseCallTime(time);
    ASSERT_TRUE(moment.has_value()) << time.toStdString();
    services().state().addMissedCall(kOwner, {caller, *moment});
  }
}

void RecordsScreenTest::addServiceCalls(int count) {
  std::vector<std::pair<QString, QString>> calls;
  const QDateTime newest = environment_.now().addSecs(-60);
  for (int i = 0; i < count; ++i) {
    calls.emplace_back(QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')),
                       services::service_time::callTimeText(newest.addSecs(-60 * i)));
  }
  addServiceCalls(calls);
}

void RecordsScreenTest::storeRecords(const std::vector<std::pair<QString, QString>>& calls) {
  nlohmann::json items = nlohmann::json::array();
  for (const auto& [caller, time] : calls)
    items.push_back({{"MainCall", caller.toStdString()}, {"CallTime", time.toStdString()}});
  NivoraCoerData::sharedCoerData().InsertMyRecord(items, kOwner);
}

void RecordsScreenTest::loadAddressBook(const QByteArray& vcards) {
  const QString path = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(vcards);
  ASSERT_TRUE(file.commit());
  platform::AddressBook::setAccessPromptHandler([] { return true; });
  AddressBookPeration& component = AddressBookPeration::sharedInspector();
  ASSERT_TRUE(waitUntil([&] { return !component.allPeopleForPhone()->isEmpty(); }));
}

void RecordsScreenTest::misbehave(const nlohmann::json& plan) {
  QString error;
  std::optional<services::Misbehaviour> misbehaviour = services::Misbehaviour::fromJson(plan, &error);
  ASSERT_TRUE(misbehaviour.has_value()) << error.toStdString();
  services().misbehaviours().add(*misbehaviour);
}

void RecordsScreenTest::showScreen() {
  showScreenAndGoOn();
  ASSERT_TRUE(waitForDownloads(1));
}

void RecordsScreenTest::showScreenAndGoOn() {
  screen_ = new RecordViewController;
  QObject::connect(screen_, &RecordViewController::dataHandled, [this](bool success) { handled_.append(success); });
  navigation_ = new ui::NavigationController(screen_);
  navigation_->navigationBar()->setBackgroundImage(ui::Image::named(QStringLiteral("top_128.png")));
  window_->setRootViewController(navigation_);
}

bool RecordsScreenTest::waitForDownloads(int count) {
  const bool done = waitUntil([&] { return handled_.size() >= count; });
  settle();
  return done && handled_.size() == count;
}

std::vector<int> RecordsScreenTest::requestedPages() {
  static const QRegularExpression page(QStringLiteral("^/missedcalls/(\\d+)-20\\.html$"));
  std::vector<int> pages;
  for (const services::RecordedRequest& request : services().requests().list("/missedcalls/")) {
    const QRegularExpressionMatch match = page.match(QString::fromStdString(request.path));
    if (match.hasMatch()) pages.push_back(match.captured(1).toInt());
  }
  return pages;
}

void RecordsScreenTest::pullToRefresh() {
  // One move carries the list past the threshold: the kit's control starts refreshing
  // again on every later move past it once a quick answer has ended the first refresh.
  QWindow* screen = window_->windowHandle();
  const QPoint start = table()->mapTo(window_, QPoint(160, 100));
  QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(screen, start + QPoint(0, 12), 16);
  QTest::mouseMove(screen, start + QPoint(0, 12 + 2 * int(ui::RefreshControl::kThreshold) + 20), 16);
  QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier,
                      start + QPoint(0, 12 + 2 * int(ui::RefreshControl::kThreshold) + 20), 300);
}

void RecordsScreenTest::flickToEnd() {
  const QPointF top = table()->bounds().topLeft();
  touch::drag(table(), top + QPointF(160, 450), top + QPointF(160, 50), 5, 10);
}

void RecordsScreenTest::swipeRowLeft(int row) {
  const QRectF rect = table()->rectForRow({0, row});
  touch::drag(table(), QPointF(200, rect.center().y()), QPointF(40, rect.center().y()), 10, 16);
}

ui::TableView* RecordsScreenTest::table() { return screen_->tableView(); }

RecirdTableViewCell* RecordsScreenTest::cellAt(int row) {
  return qobject_cast<RecirdTableViewCell*>(table()->cellForRowAtIndexPath({0, row}));
}

void RecordsScreenTest::showThreeCalls() {
  addServiceCalls({{"13600000000", "2014/10/20 09:00:00"},
                   {"13600000001", "2014/10/20 10:00:00"},
                   {"13600000002", "2014/10/20 11:00:00"}});
  showScreen();
  ASSERT_EQ(firstLines(), QStringList({"13600000002", "13600000001", "13600000000"}));
}

QStringList RecordsScreenTest::storedCallers() {
  QStringList callers;
  const auto live = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                                   RecordList::inserNum, false);
  for (const platform::ObjectRef& record : live.value_or(std::vector<platform::ObjectRef>()))
    callers << record->valueForKey(RecordList::mainCallKey).value_or(QString());
  return callers;
}

QStringList RecordsScreenTest::firstLines() {
  QStringList lines;
  for (int row = 0; row < table()->numberOfRowsInSection(0); ++row) {
    RecirdTableViewCell* cell = cellAt(row);
    lines << (cell ? cell->titleFirst()->text() : QStringLiteral("<not in sight>"));
  }
  return lines;
}

QString RecordsScreenTest::shownMessage() {
  QStringList shown;
  for (ui::ProgressHUD* hud : window_->findChildren<ui::ProgressHUD*>()) {
    if (hud->parentWidget() == window_ && hud->isShowing()) shown << hud->labelText();
  }
  return shown.join(u'|');
}

QString RecordsScreenTest::refreshTitle() { return screen_->refreshControl()->attributedTitle(); }

QString RecordsScreenTest::editButtonTitle() { return screen_->editButtonItem()->title(); }

bool RecordsScreenTest::editButtonIsDone() {
  return screen_->editButtonItem()->style() == ui::BarButtonItem::Style::Done;
}

}  // namespace records_screens_test
