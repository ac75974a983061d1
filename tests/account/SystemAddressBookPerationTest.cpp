// The address-book component on the desktop's address book service: the service contact
// across starts, and a large book read without the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <chrono>

#include "account/AccountKeys.h"
#include "account/AddressBookPeration.h"
#include "platform/contacts/AddressBook.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/contacts/AddressBookStore.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/notify/NotificationCenter.h"
#include "support/EventLoop.h"
#include "support/SystemAddressBookService.h"
#include "support/TestHome.h"

namespace {

using testing_support::SystemAddressBookService;

// Set for the test program started as one start of the app by the test below.
constexpr char kStartHome[] = "NIVORA_TEST_START_HOME";

void useSystemAddressBook() {
  platform::AddressBookStore::request(platform::AddressBookKind::System);
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
  platform::AddressBook::setAccessPromptHandler([] { return true; });
}

// What a start of the app does with the address book: the component made, its first load,
// and with it the service contact found or made. Prints the service contact's record id.
TEST(SystemAddressBookStart, OneStart) {
  if (qEnvironmentVariableIsEmpty(kStartHome)) GTEST_SKIP() << "only as a start of the test below";
  testing_support::handset().setHome(qEnvironmentVariable(kStartHome));
  useSystemAddressBook();
  bool loaded = false;
  platform::NotificationCenter::defaultCenter().addObserver(&loaded, AccountKeys::addressBookLoadedNotification,
                                                            [&](const platform::Notification&) { loaded = true; });
  AddressBookPeration& component = AddressBookPeration::sharedInspector();
  ASSERT_TRUE(runEventsUntil([&] { return loaded; }, std::chrono::seconds(30)));
  std::printf("service contact %d\n", component.tmpPersonID());
  platform::NotificationCenter::defaultCenter().removeObserver(&loaded);
}

class SystemAddressBookPerationTest : public ::testing::Test {
 protected:
  // One start of the app on this test's installation and bus; the service contact's record id.
  int start() {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kStartHome), testing_support::testHome());
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SystemAddressBookStart.OneStart"});
    EXPECT_TRUE(program.waitForFinished(60000));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    const qsizetype at = output.indexOf("service contact ");
    return at < 0 ? -2 : output.mid(at + 16).section(u'\n', 0, 0).toInt();
  }

  SystemAddressBookService service;
};

TEST_F(SystemAddressBookPerationTest, TheServiceContactIsMadeOnceAndTheNextStartFindsItUnderItsRecordId) {
  service.addContact(SystemAddressBookService::card("张伟", {"13912345678"}));
  const int first = start();
  EXPECT_GT(first, 0);
  EXPECT_EQ(service.fullNames(), QStringList({"Nivora", "张伟"}));
  EXPECT_EQ(start(), first);
  EXPECT_EQ(service.fullNames(), QStringList({"Nivora", "张伟"}));
}

TEST_F(SystemAddressBookPerationTest, TheNamesFollowAChangeMadeElsewhereWhileTheAppRuns) {
  const QString uid = service.addContact(SystemAddressBookService::card("陈静", {"+86 136 9876 5432"}));
  service.addContact(SystemAddressBookService::card("公司前台", {"023-6886-1234"}));
  useSystemAddressBook();
  bool loaded = false;
  platform::NotificationCenter::defaultCenter().addObserver(&loaded, AccountKeys::addressBookLoadedNotification,
                                                            [&](const platform::Notification&) { loaded = true; });
  AddressBookPeration& component = AddressBookPeration::sharedInspector();
  ASSERT_TRUE(runEventsUntil([&] { return loaded; }, std::chrono::seconds(30)));
  platform::NotificationCenter::defaultCenter().removeObserver(&loaded);
  EXPECT_EQ(component.allPeopleForPhone()->value("13698765432").name, "陈静");

  // Past the component's 2-second throttle, as a user's next edit is.
  QThread::sleep(2);
  service.changeContact(uid, SystemAddressBookService::card("陈静 (work)", {"+86 136 9876 5432"}));
  service.addContact(SystemAddressBookService::card("新同事", {"158 1111 2222"}));
  EXPECT_TRUE(runEventsUntil(
      [&] {
        const auto phones = component.allPeopleForPhone();
        return phones->value("13698765432").name == "陈静 (work)" && phones->value("15811112222").name == "新同事";
      },
      std::chrono::seconds(30)));
  EXPECT_EQ(component.allPeopleForPhone()->value("02368861234").name, "公司前台");
}

TEST_F(SystemAddressBookPerationTest, AFiveThousandContactBookIsReadWithoutTheMainThread) {
  constexpr int kContacts = 5000;
  QStringList cards;
  for (int i = 0; i < kContacts; ++i)
    cards << SystemAddressBookService::card(QStringLiteral("联系人%1").arg(i),
                                            {QStringLiteral("139%1").arg(10000000 + i)});
  ASSERT_TRUE(service.addContacts(cards));
  useSystemAddressBook();
  bool answered = false;
  platform::NotificationCenter::defaultCenter().addObserver(&answered,
                                                            AccountKeys::addressBookAuthorizationNotification,
                                                            [&](const platform::Notification&) { answered = true; });
  AddressBookPeration& component = AddressBookPeration::sharedInspector();
  // Making the component read nothing; its load starts once the access answer is in.
  EXPECT_TRUE(component.allPeopleForPhone()->isEmpty());
  ASSERT_TRUE(runEventsUntil([&] { return answered; }));
  platform::NotificationCenter::defaultCenter().removeObserver(&answered);

  // The main thread runs no event from here on: a load that needed its loop would never end.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (component.allPeopleForPhone()->size() < kContacts && std::chrono::steady_clock::now() < bound)
    QThread::msleep(20);
  EXPECT_GE(component.allPeopleForPhone()->size(), kContacts);
  EXPECT_EQ(component.allPeopleForPhone()->value("13910004999").name, "联系人4999");
}

}  // namespace
