#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/env/Environment.h"
#include "platform/env/Http.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "records/screens/RecordViewController.h"
#include "services/ReferenceServicesFixture.h"
#include "support/AppDriver.h"
#include "support/QtPrinters.h"

namespace ui {
class NavigationController;
class Window;
}  // namespace ui
class RecirdTableViewCell;

namespace records_screens_test {

// The registered number of every test.
inline const QString kOwner = QStringLiteral("13912345678");

// A fixed moment (Monday 2014/10/20 12:00 in the service's zone) for the app and the
// services alike, and a transport that notes the time-out each request asked for and may
// wait less long, so a time-out is tested without waiting five seconds.
class TestEnvironment : public platform::ForwardingEnvironment {
 public:
  TestEnvironment() : ForwardingEnvironment(platform::Environment::current()) {}
  QDateTime now() const override;
  platform::HttpResponse transfer(const platform::HttpRequest& request) override;

  std::atomic<double> lastTimeoutSeconds{0};
  std::atomic<double> shortenedTimeoutSeconds{0};  // 0: the request's own
};

// The records screen at the root of a navigation container in a shown 320 x 568 screen
// window, system version 8.0, animations off, delayed performs on a manual clock, talking to
// the reference services in-process, in this test's own installation home with kOwner
// registered. "tel:" and "sms:" handlers take every address (UrlOpener records them).
class RecordsScreenTest : public ::testing::Test, protected AppDriver {
 protected:
  void SetUp() override;
  void TearDown() override;

  services::ReferenceServices& services() { return fixture_->services(); }
  // Calls the services hold for kOwner: callers with times "yyyy/MM/dd HH:mm:ss".
  void addServiceCalls(const std::vector<std::pair<QString, QString>>& calls);
  // `count` calls from distinct callers, one minute apart, the newest at 11:59 today.
  void addServiceCalls(int count);
  // Stores records for kOwner directly, as an earlier run's downloads did.
  void storeRecords(const std::vector<std::pair<QString, QString>>& calls);
  // The address book holds these contacts (vCard, at least one phone) and the user allows
  // access; returns once the address-book component has built its tables. Before showScreen().
  void loadAddressBook(const QByteArray& vcards);
  // Plans the services' answer to the next missed-call request (the admin form).
  void misbehave(const nlohmann::json& plan);

  // Loads and shows the screen, then waits for the download it starts.
  void showScreen();
  // Shows the screen with three calls, newest first: 13600000002, 13600000001, 13600000000.
  void showThreeCalls();
  // The same without waiting.
  void showScreenAndGoOn();
  // Waits until the screen has handled `count` downloads in all since it was shown.
  bool waitForDownloads(int count);
  // The pages the services were asked for, in order.
  std::vector<int> requestedPages();

  // Gestures on the table, as a finger makes them.
  void pullToRefresh();
  void flickToEnd();
  void swipeRowLeft(int row);

  ui::TableView* table();
  RecirdTableViewCell* cellAt(int row);
  QStringList firstLines();
  // The callers of kOwner's live records in the store, newest first.
  QStringList storedCallers();
  // The text of the overlay now shown over the window, or "" when there is none.
  QString shownMessage();
  QString refreshTitle();
  QString editButtonTitle();
  bool editButtonIsDone();

  TestEnvironment environment_;
  std::unique_ptr<services::ReferenceServicesFixture> fixture_;
  ui::Window* window_ = nullptr;
  ui::NavigationController* navigation_ = nullptr;
  RecordViewController* screen_ = nullptr;
  QList<bool> handled_;  // main thread only
};

}  // namespace records_screens_test
