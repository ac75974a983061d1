// The address book on the desktop's address book service, running as on a desktop (a session
// bus of the test's own, the service started by bus activation, a temporary HOME).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

#include "platform/contacts/AddressBook.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/contacts/AddressBookStore.h"
#include "platform/settings/UserDefaults.h"
#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/SystemAddressBookService.h"

namespace {

using platform::AddressBook;
using platform::AddressBookKind;
using platform::AddressBookStore;
using testing_support::SystemAddressBookService;

QStringList namesOf(const AddressBook& book) {
  QStringList names;
  for (const auto& person : book.allPeople()) names << person->compositeName();
  names.sort();
  return names;
}

void noteChange(AddressBook*, const QVariantMap&, void* context) { ++*static_cast<std::atomic<int>*>(context); }

class SystemAddressBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddressBookStore::request(AddressBookKind::System);
    platform::AddressBookDatabase::shared().setAuthorizationStatus(
        platform::AddressBookAuthorizationStatus::Authorized);
  }

  // A handle told of every change, and a wait for the next one.
  void watch() {
    watching_ = AddressBook::create();
    watching_->registerExternalChangeCallback(&noteChange, &changes_);
  }
  bool waitForChange(int before) {
    return runEventsUntil([&] { return changes_ > before; }, std::chrono::seconds(30));
  }

  SystemAddressBookService service;
  std::unique_ptr<AddressBook> watching_;
  std::atomic<int> changes_{0};
};

TEST_F(SystemAddressBookTest, ShowsTheNamesAndNumbersOfEveryEnabledAddressBook) {
  service.addContact(SystemAddressBookService::card("张伟", {"+86 139-1234-5678"}));
  // No full name: the name is composed of its parts.
  service.addContact("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Li;Na;;;\r\nTEL;TYPE=WORK:(023) 6543-2100\r\nEND:VCARD\r\n");
  service.addContact(SystemAddressBookService::card("", {"13800000000"}));
  service.addContact(SystemAddressBookService::card("No Number", {}));
  const QString work = service.addSource("Work");
  service.addContact(SystemAddressBookService::card("Colleague", {"010 1234 5678"}), work);

  const std::unique_ptr<AddressBook> book = AddressBook::create();
  EXPECT_EQ(namesOf(*book), QStringList({"", "Colleague", "Na Li", "No Number", "张伟"}));
  QStringList numbers;
  for (const auto& person : book->allPeople())
    for (const auto& phone : person->phones) numbers << person->compositeName() + '=' + phone.value;
  numbers.sort();
  EXPECT_EQ(numbers, QStringList({"=13800000000", "Colleague=010 1234 5678", "Na Li=(023) 6543-2100",
                                  "张伟=+86 139-1234-5678"}));
}

TEST_F(SystemAddressBookTest, AChangeMadeElsewhereReachesTheHandlesAndKeepsTheRecordId) {
  const QString uid = service.addContact(SystemAddressBookService::card("Before", {"13912345678"}));
  watch();
  const std::vector<AddressBook::ConstPersonRef> before = AddressBook::create()->allPeople();
  ASSERT_EQ(before.size(), 1u);

  const int changes = changes_;
  ASSERT_TRUE(service.changeContact(uid, SystemAddressBookService::card("After", {"13912345678"})));
  ASSERT_TRUE(waitForChange(changes));
  EXPECT_EQ(namesOf(*watching_), QStringList({"After"}));
  EXPECT_EQ(watching_->allPeople().front()->recordID, before.front()->recordID);

  const int added = changes_;
  service.addContact(SystemAddressBookService::card("New", {"13700000000"}));
  ASSERT_TRUE(waitForChange(added));
  EXPECT_EQ(namesOf(*watching_), QStringList({"After", "New"}));
}

TEST_F(SystemAddressBookTest, AnAddressBookThatDisappearsTakesItsContactsAndTheRestStays) {
  service.addContact(SystemAddressBookService::card("Kept", {"13912345678"}));
  const QString work = service.addSource("Work");
  service.addContact(SystemAddressBookService::card("Colleague", {"010 1234 5678"}), work);
  watch();
  ASSERT_EQ(namesOf(*AddressBook::create()), QStringList({"Colleague", "Kept"}));

  const int changes = changes_;
  ASSERT_TRUE(service.removeSource(work));
  ASSERT_TRUE(waitForChange(changes));
  EXPECT_EQ(namesOf(*watching_), QStringList({"Kept"}));
}

TEST_F(SystemAddressBookTest, ASavedContactGoesToThePersonalAddressBookAndIsRemovedFromIt) {
  service.addContact(SystemAddressBookService::card("Someone", {"13912345678"}));
  const QString work = service.addSource("Work");
  const std::unique_ptr<AddressBook> book = AddressBook::create();
  auto person = std::make_shared<platform::AddressBookPerson>();
  person->firstName = "Nivora";
  person->phones = {{"激活提醒功能", "**62*02363636363#", {}}, {"关闭提醒功能", "##62#", {}}};
  book->addRecord(person);
  QString error;
  ASSERT_TRUE(book->save(&error)) << error.toStdString();
  EXPECT_NE(person->recordID, platform::kABRecordInvalidID);
  EXPECT_EQ(service.fullNames(), QStringList({"Nivora", "Someone"}));
  EXPECT_EQ(service.fullNames(work), QStringList());

  const AddressBook::ConstPersonRef stored = AddressBook::create()->personWithRecordID(person->recordID);
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->phones.size(), 2);
  EXPECT_EQ(stored->phones[0].label, "激活提醒功能");
  EXPECT_EQ(stored->phones[0].value, "**62*02363636363#");
  EXPECT_EQ(stored->phones[1].label, "关闭提醒功能");
  EXPECT_EQ(stored->phones[1].value, "##62#");

  const std::unique_ptr<AddressBook> again = AddressBook::create();
  ASSERT_TRUE(again->removeRecord(person->recordID));
  ASSERT_TRUE(again->save(&error)) << error.toStdString();
  EXPECT_EQ(service.fullNames(), QStringList({"Someone"}));
}

TEST_F(SystemAddressBookTest, ADefaultAddressBookSwitchedOffRefusesTheSaveAndSaysWhy) {
  service.addContact(SystemAddressBookService::card("Someone", {"13912345678"}));
  watch();
  const std::unique_ptr<AddressBook> book = AddressBook::create();
  ASSERT_EQ(namesOf(*book), QStringList({"Someone"}));
  const int changes = changes_;
  ASSERT_TRUE(service.disableSource(SystemAddressBookService::personal));
  ASSERT_TRUE(waitForChange(changes));
  EXPECT_EQ(namesOf(*watching_), QStringList());
  auto person = std::make_shared<platform::AddressBookPerson>();
  person->firstName = "Nivora";
  book->addRecord(person);
  QString error;
  EXPECT_FALSE(book->save(&error));
  EXPECT_EQ(error, "the default address book \"Personal\" is not open");
  EXPECT_TRUE(book->hasUnsavedChanges());
}

// --address-book file beside a running service: the vCard file as ever, the desktop's book untouched.
TEST(FileAddressBookBesideTheService, ReadsAndWritesTheFileOnly) {
  SystemAddressBookService service;
  service.addContact(SystemAddressBookService::card("Desktop", {"13912345678"}));
  AddressBookStore::request(AddressBookKind::File);
  platform::AddressBookDatabase::shared().setAuthorizationStatus(platform::AddressBookAuthorizationStatus::Authorized);
  const QString path = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:In The File\r\nTEL:13800000000\r\nEND:VCARD\r\n");
  file.close();

  const std::unique_ptr<AddressBook> book = AddressBook::create();
  EXPECT_EQ(namesOf(*book), QStringList({"In The File"}));
  auto person = std::make_shared<platform::AddressBookPerson>();
  person->firstName = "Nivora";
  book->addRecord(person);
  ASSERT_TRUE(book->save());
  EXPECT_EQ(namesOf(*AddressBook::create()), QStringList({"In The File", "Nivora"}));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("FN:Nivora"));
  EXPECT_EQ(service.fullNames(), QStringList({"Desktop"}));
}

// Which address book serves when the program is not told.
struct ChoiceCase {
  const char* name;
  bool service;
  const char* variable;  // NIVORA_ADDRESS_BOOK
  const char* setting;
  AddressBookKind expected;
};

class AddressBookChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AddressBookChoiceTest, FollowsTheVariableElseTheSettingElseWhatTheSessionBusOffers) {
  qunsetenv("NIVORA_ADDRESS_BOOK");
  std::unique_ptr<SystemAddressBookService> service;
  if (GetParam().service) service = std::make_unique<SystemAddressBookService>();
  if (*GetParam().variable) qputenv("NIVORA_ADDRESS_BOOK", GetParam().variable);
  if (*GetParam().setting)
    platform::UserDefaults::standardUserDefaults().setObject(QString::fromUtf8(GetParam().setting),
                                                             AddressBookStore::settingKey);
  EXPECT_EQ(AddressBookStore::kind(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressBookChoiceTest,
    ::testing::Values(ChoiceCase{"NoBusMeansTheFile", false, "", "", AddressBookKind::File},
                      ChoiceCase{"TheServiceMeansTheSystem", true, "", "", AddressBookKind::System},
                      ChoiceCase{"TheSettingOverTheService", true, "", "file", AddressBookKind::File},
                      ChoiceCase{"TheSettingWithoutBus", false, "", "system", AddressBookKind::System},
                      ChoiceCase{"AnUnknownSettingIsIgnored", true, "", "cloud", AddressBookKind::System},
                      ChoiceCase{"TheVariableOverTheSetting", true, "file", "system", AddressBookKind::File},
                      ChoiceCase{"AnUnknownVariableIsIgnored", false, "cloud", "", AddressBookKind::File}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
