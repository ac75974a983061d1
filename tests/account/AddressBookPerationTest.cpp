#include "account/AddressBookPeration.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <thread>

#include "BuildSettings.h"
#include "platform/contacts/AddressBook.h"
#include "platform/env/BackgroundThreads.h"
#include "platform/env/DelayedPerform.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Environment.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/settings/UserDefaults.h"
#include "platform/testing/ManualClock.h"
#include "support/EventLoop.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

using platform::AddressBook;

const QByteArray kTwoPeopleSharingANumber =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张伟\r\nTEL;TYPE=CELL:+86 139-1234-5678\r\nTEL;TYPE=WORK:(023) 6543-2100\r\n"
    "TEL;TYPE=HOME:\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:李娜\r\nTEL;TYPE=CELL:0086 13912345678\r\nEND:VCARD\r\n";

void writeAsAnotherProgram(const QByteArray& content) {
  const QString path = platform::AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  ASSERT_TRUE(file.commit());
}

QByteArray contactsFile() {
  QFile file(platform::AddressBookDatabase::contactsFilePath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<AddressBook::ConstPersonRef> contactsNamed(const QString& name) {
  std::vector<AddressBook::ConstPersonRef> found;
  for (const auto& person : AddressBook::create()->allPeople())
    if (person->compositeName() == name) found.push_back(person);
  return found;
}

void noteChange(AddressBook*, const QVariantMap&, void* context) { ++*static_cast<std::atomic<int>*>(context); }

class AddressBookPerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The moment moves only when the test advances the clock.
    testing_support::startManualClock(QDateTime(QDate(2014, 10, 20), QTime(12, 0), Qt::UTC));
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, "AssressBookAuthorizationSuccess",
                       [this](const platform::Notification& n) { answers_.push_back(std::any_cast<bool>(n.object)); });
    center.addObserver(this, "LoadOverContactAddressBookPeration", [this](const platform::Notification&) {
      EXPECT_TRUE(platform::Dispatch::isMainThread());
      ++loadsOver_;
    });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    testing_support::stopManualClock();
  }

  // Creates the component with the user's answer scripted, and waits until the first
  // load after a granted access has found the contact it created.
  AddressBookPeration& start(bool allow) {
    AddressBook::setAccessPromptHandler([allow] { return allow; });
    AddressBookPeration& component = AddressBookPeration::sharedInspector();
    EXPECT_TRUE(runEventsUntil([&] { return !answers_.empty(); }));
    if (allow) {
      EXPECT_TRUE(runEventsUntil([&] { return loadsOver_ == 1; }));
    }
    return component;
  }

  // Waits until the change callbacks of a change have run: deliveries go out in order of
  // registration, and this handle registers after the component's.
  void waitForChangeCallbacks(const std::function<void()>& change) {
    if (!observer_) {
      observer_ = AddressBook::create();
      observer_->registerExternalChangeCallback(&noteChange, &changes_);
    }
    const int before = changes_;
    change();
    ASSERT_TRUE(runEventsUntil([&] { return changes_ > before; }));
  }

  std::vector<bool> answers_;  // main thread only
  int loadsOver_ = 0;          // main thread only
  std::unique_ptr<AddressBook> observer_;
  std::atomic<int> changes_{0};
};

}  // namespace

TEST_F(AddressBookPerationTest, FirstGrantedAccessCreatesTheServiceContactOnceWithItsTwoEntriesInOrder) {
  writeAsAnotherProgram(kTwoPeopleSharingANumber);
  AddressBookPeration& component = start(true);
  EXPECT_EQ(answers_, std::vector<bool>({true}));
  EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey("NeedLoadContactAddressBook"));

  const auto services = contactsNamed("Nivora");
  ASSERT_EQ(services.size(), 1u);
  const platform::AddressBookPerson& service = *services.front();
  EXPECT_EQ(service.firstName, "Nivora");
  EXPECT_EQ(service.lastName, "");
  ASSERT_EQ(service.phones.size(), 2);
  EXPECT_EQ(service.phones[0].value, QStringLiteral("**62*") + build_settings::ForwardingNumber + "#");
  EXPECT_EQ(service.phones[0].label, "激活提醒功能");
  EXPECT_EQ(service.phones[1].value, "##62#");
  EXPECT_EQ(service.phones[1].label, "关闭提醒功能");
  EXPECT_EQ(component.tmpPersonID(), service.recordID);

  const auto forPhone = component.allPeopleForPhone();
  const QString id = QString::number(service.recordID);
  EXPECT_EQ(forPhone->value(QStringLiteral("62") + build_settings::ForwardingNumber).name, "Nivora");
  EXPECT_EQ(forPhone->value(QStringLiteral("62") + build_settings::ForwardingNumber).recordID, id);
  EXPECT_EQ(forPhone->value("62").name, "Nivora");
  EXPECT_EQ(forPhone->value("13912345678").name, "李娜");  // two contacts, one number: the later one
  EXPECT_EQ(forPhone->value("02365432100").name, "张伟");
  EXPECT_EQ(component.allPeopleForName()->value("张伟").phoneArray, QStringList({"13912345678", "02365432100"}));
  EXPECT_EQ(component.allPeopleForRID()->value(id).phoneArray,
            QStringList({QStringLiteral("62") + build_settings::ForwardingNumber + "", "62"}));
  EXPECT_EQ(component.allPeopleForRID()->value(id).name, "Nivora");

  // A later load finds the contact and creates nothing.
  testing_support::manualClock().advance(2);
  component.LoadContacts(nullptr);
  ASSERT_TRUE(runEventsUntil([&] { return loadsOver_ == 2; }));
  EXPECT_EQ(contactsNamed("Nivora").size(), 1u);
}

TEST_F(AddressBookPerationTest, ARenamedServiceContactIsCreatedAgainAndTheOldOneKept) {
  AddressBookPeration& component = start(true);
  const qint32 first = component.tmpPersonID();
  testing_support::manualClock().advance(2);
  waitForChangeCallbacks([] { writeAsAnotherProgram(contactsFile().replace("FN:Nivora", "FN:Nivora 旧")); });
  ASSERT_TRUE(runEventsUntil([&] { return loadsOver_ == 2; }));

  ASSERT_EQ(contactsNamed("Nivora 旧").size(), 1u);
  EXPECT_EQ(contactsNamed("Nivora 旧").front()->recordID, first);
  ASSERT_EQ(contactsNamed("Nivora").size(), 1u);
  EXPECT_EQ(component.tmpPersonID(), contactsNamed("Nivora").front()->recordID);
  EXPECT_NE(component.tmpPersonID(), first);
}

TEST_F(AddressBookPerationTest, ALoadWithinTwoSecondsOfTheLastIsIgnored) {
  AddressBookPeration& component = start(true);
  ASSERT_TRUE(component.lastTime().has_value());

  // The change callback's load comes too soon after the one that found the contact.
  waitForChangeCallbacks([] { writeAsAnotherProgram(contactsFile() + kTwoPeopleSharingANumber); });
  EXPECT_FALSE(component.allPeopleForPhone()->contains("13912345678"));
  testing_support::manualClock().advance(1.9);
  component.LoadContacts(nullptr);
  EXPECT_FALSE(component.allPeopleForPhone()->contains("13912345678"));
  testing_support::manualClock().advance(0.1);
  component.LoadContacts(nullptr);
  EXPECT_EQ(component.allPeopleForPhone()->value("13912345678").name, "李娜");
  EXPECT_EQ(component.lastTime(), testing_support::manualClock().now());
}

TEST_F(AddressBookPerationTest, AChangeByAnotherProgramRebuildsTheTables) {
  AddressBookPeration& component = start(true);
  testing_support::manualClock().advance(2);
  waitForChangeCallbacks([] { writeAsAnotherProgram(contactsFile() + kTwoPeopleSharingANumber); });
  ASSERT_TRUE(runEventsUntil([&] { return loadsOver_ == 2; }));
  EXPECT_EQ(component.allPeopleForPhone()->value("13912345678").name, "李娜");
  EXPECT_EQ(component.allPeopleForName()->size(), 3);
  EXPECT_EQ(component.allPeopleForRID()->size(), 3);
}

TEST_F(AddressBookPerationTest, RefusedAccessLoadsNothingAndCreatesNoContact) {
  writeAsAnotherProgram(kTwoPeopleSharingANumber);
  AddressBookPeration& component = start(false);
  EXPECT_EQ(answers_, std::vector<bool>({false}));
  component.LoadContacts(nullptr);
  EXPECT_TRUE(component.allPeopleForPhone()->isEmpty());
  EXPECT_TRUE(component.allPeopleForName()->isEmpty());
  EXPECT_EQ(component.tmpPersonID(), -1);
  EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey("NeedLoadContactAddressBook"));
  EXPECT_EQ(contactsFile(), kTwoPeopleSharingANumber);
  EXPECT_EQ(loadsOver_, 0);
}

TEST_F(AddressBookPerationTest, RemovingAContactNeedsAnIdTheBookKnows) {
  writeAsAnotherProgram(kTwoPeopleSharingANumber);
  AddressBookPeration& component = start(true);
  const qint32 zhang = contactsNamed("张伟").front()->recordID;
  EXPECT_FALSE(component.removeContactWithRecordID(-1));
  EXPECT_FALSE(component.removeContactWithRecordID(4711));
  EXPECT_TRUE(component.removeContactWithRecordID(zhang));
  EXPECT_TRUE(contactsNamed("张伟").empty());
  EXPECT_EQ(AddressBookPeration::ObtainASingleContact(zhang), nullptr);
  ASSERT_NE(AddressBookPeration::ObtainASingleContact(component.tmpPersonID()), nullptr);
  EXPECT_EQ(AddressBookPeration::ObtainASingleContact(component.tmpPersonID())->compositeName(), "Nivora");
}

TEST_F(AddressBookPerationTest, ReadersAlwaysSeeACompleteTable) {
  QByteArray book;
  for (int i = 0; i < 200; ++i)
    book += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " + QByteArray::number(i) + "\r\nTEL:1390000" +
            QByteArray::number(1000 + i) + "\r\nEND:VCARD\r\n";
  writeAsAnotherProgram(book);
  AddressBookPeration& component = start(true);
  const qsizetype complete = component.allPeopleForPhone()->size();
  ASSERT_EQ(complete, 202);  // 200 people and the service contact's two entries

  std::atomic<bool> done{false};
  std::thread loader([&] {
    for (int i = 0; i < 30; ++i) {
      testing_support::manualClock().advance(2);
      component.LoadContacts(nullptr);
    }
    done = true;
  });
  int reads = 0;
  while (!done) {
    const auto forPhone = component.allPeopleForPhone();
    const auto forRID = component.allPeopleForRID();
    EXPECT_EQ(forPhone->size(), complete);
    EXPECT_EQ(forRID->size(), 201);
    ++reads;
  }
  loader.join();
  EXPECT_GT(reads, 0);
  QCoreApplication::processEvents();
}

// The program ends during a load: the load gives up, publishing no part of the book, and
// the next load reads it whole.
TEST_F(AddressBookPerationTest, ALoadStoppedByTheProgramsEndPublishesNothing) {
  AddressBookPeration& component = start(true);
  // The change's own load comes too soon after the first and is ignored.
  waitForChangeCallbacks([] { writeAsAnotherProgram(contactsFile() + kTwoPeopleSharingANumber); });
  const auto before = component.allPeopleForPhone();
  ASSERT_FALSE(before->contains("13912345678"));

  testing_support::manualClock().advance(2);
  platform::Dispatch::performInBackground([&] {
    while (!platform::BackgroundThreads::stopRequested()) std::this_thread::yield();
    component.LoadContacts(nullptr);
  });
  platform::BackgroundThreads::stopAll();
  EXPECT_EQ(component.allPeopleForPhone(), before);
  EXPECT_FALSE(component.lastTime().has_value());

  component.LoadContacts(nullptr);
  EXPECT_EQ(component.allPeopleForPhone()->value("13912345678").name, "李娜");
  EXPECT_EQ(contactsNamed("Nivora").size(), 1u);
}
