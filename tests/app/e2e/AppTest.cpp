#include "app/e2e/AppTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "account/screens/LogInViewController.h"
#include "app/AddressBookAccessPrompt.h"
#include "platform/contacts/AddressBook.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/testing/ManualClock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "support/AppLaunch.h"
#include "support/TestHome.h"
#include "toolClass/CustomUITextField.h"

namespace {

const QByteArray kScenario = R"({
  "missedCalls": [
    {"user": "13912345678", "caller": "13800138000", "minutesAgo": 5},
    {"user": "13912345678", "caller": "+8613698765432", "minutesAgo": 60},
    {"user": "13912345678", "caller": "", "minutesAgo": 120},
    {"user": "13700000000", "caller": "13611112222", "minutesAgo": 7}
  ],
  "switch": {"{version}": true}
})";

const QByteArray kContacts =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:李;雷;;;\r\nFN:李雷\r\nTEL;TYPE=CELL:138-0013-8000\r\nEND:VCARD\r\n";

}  // namespace

AppTest::AppTest() {
  QString error;
  if (!services.services().loadScenario(kScenario, &error)) ADD_FAILURE() << error.toStdString();
}

void AppTest::SetUp() {
  useHandset();
  const QString contactsPath = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(contactsPath).path());
  QFile contacts(contactsPath);
  ASSERT_TRUE(contacts.open(QIODevice::WriteOnly));
  contacts.write(kContacts);
  contacts.close();
  testing_support::startManualClock();
  platform::NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("LoadOverContactAddressBookPeration"),
                                                            [this](const platform::Notification&) { ++contactLoads_; });
  AddressBookAccessPrompt::install();
  AddressBookAccessPrompt::setShownHandler([this](ui::AlertView* dialog) {
    ++accessPrompts;
    touch::tap(dialog->buttonAtIndex(allowAccess ? 1 : dialog->cancelButtonIndex()));
  });
}

void AppTest::TearDown() {
  waitForBackgroundWork();
  AddressBookAccessPrompt::setShownHandler({});
  platform::NotificationCenter::defaultCenter().removeObserver(this);
  app.reset();
  settle();
  testing_support::stopManualClock();
}

void AppTest::waitForBackgroundWork() {
  // A granted access loads the contacts on a thread of their own, until a load has found
  // the service contact (created by the first load if missing).
  if (platform::AddressBook::authorizationStatus() == platform::AddressBookAuthorizationStatus::Authorized &&
      accessPrompts > 0) {
    EXPECT_TRUE(waitUntil([this] { return contactLoads_ > 0; })) << "the contacts never finished loading";
  }
  app_launch::waitForBackgroundWork(services.services());
}

void AppTest::waitForMessageToHide() {
  testing_support::manualClock().advance(1.2);
  settle();
}

void AppTest::launch() {
  app = app_launch::launch();
  ASSERT_NE(app, nullptr);
}

ui::ViewController* AppTest::topViewController() const { return AppDriver::topViewController(app->window()); }

LogInViewController* AppTest::registrationScreen() const {
  return qobject_cast<LogInViewController*>(topViewController());
}

void AppTest::registerTyped(const QString& typed) {
  LogInViewController* screen = registrationScreen();
  ASSERT_NE(screen, nullptr);
  screen->LogInPhoneNumber()->setText(QString());
  QTest::keyClicks(screen->LogInPhoneNumber()->editor(), typed);
  touch::tap(screen->loginButton());
}

size_t AppTest::registrationRequests() {
  return services.services().requests().list("/missedcalls/RegisterPhoneNum").size();
}
