#include "platform/contacts/AddressBook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <atomic>
#include <mutex>

#include "platform/contacts/VCard.h"
#include "platform/env/Dispatch.h"
#include "support/EventLoop.h"
#include "support/QtPrinters.h"

namespace {

using platform::AddressBook;
using platform::AddressBookAuthorizationStatus;
using platform::AddressBookDatabase;

QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(NIVORA_PLATFORM_FIXTURES "/") + QString::fromUtf8(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// Replaces the contacts file the way another program does: a new file renamed over the old.
void writeAsAnotherProgram(const QByteArray& content) {
  const QString path = AddressBookDatabase::contactsFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  ASSERT_TRUE(file.commit());
}

QByteArray contactsFile() {
  QFile file(AddressBookDatabase::contactsFilePath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the access prompt and waits for the completion.
bool requestAccess(bool answer, int* prompts = nullptr) {
  AddressBook::setAccessPromptHandler([answer, prompts] {
    if (prompts) ++*prompts;
    return answer;
  });
  std::optional<bool> granted;
  AddressBook::create()->requestAccess([&](bool result) { granted = result; });
  EXPECT_TRUE(runEventsUntil([&] { return granted.has_value(); }));
  return granted.value_or(false);
}

AddressBook::PersonRef person(const QString& firstName, QList<platform::AddressBookPhone> phones) {
  auto result = std::make_shared<platform::AddressBookPerson>();
  result->firstName = firstName;
  result->phones = std::move(phones);
  return result;
}

QStringList names(const AddressBook& book) {
  QStringList result;
  for (const auto& person : book.allPeople()) result << person->compositeName();
  return result;
}

struct CallbackRecord {
  std::mutex mutex;
  int calls = 0;        // guarded by mutex
  bool offMain = true;  // guarded by mutex
  QStringList seen;     // guarded by mutex: names the handle showed at the last call
  AddressBook* book = nullptr;

  int callCount() {
    std::lock_guard lock(mutex);
    return calls;
  }
};

void recordChange(AddressBook* book, const QVariantMap&, void* context) {
  auto* record = static_cast<CallbackRecord*>(context);
  std::lock_guard lock(record->mutex);
  ++record->calls;
  record->offMain = record->offMain && !platform::Dispatch::isMainThread();
  record->seen = names(*book);
  record->book = book;
}

}  // namespace

class AddressBookAccess : public ::testing::TestWithParam<bool> {};

TEST_P(AddressBookAccess, IsAskedOnceAndTheAnswerIsKept) {
  const bool answer = GetParam();
  writeAsAnotherProgram(fixture("gbk-2.1.vcf"));
  EXPECT_EQ(AddressBook::authorizationStatus(), AddressBookAuthorizationStatus::NotDetermined);
  int prompts = 0;
  bool completionOnMain = false;
  EXPECT_EQ(requestAccess(answer, &prompts), answer);
  std::optional<bool> again;
  AddressBook::create()->requestAccess([&](bool granted) {
    again = granted;
    completionOnMain = platform::Dispatch::isMainThread();
  });
  ASSERT_TRUE(runEventsUntil([&] { return again.has_value(); }));
  EXPECT_EQ(*again, answer);
  EXPECT_TRUE(completionOnMain);
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(AddressBook::authorizationStatus(),
            answer ? AddressBookAuthorizationStatus::Authorized : AddressBookAuthorizationStatus::Denied);

  // Without permission a handle shows no one and cannot write.
  const std::unique_ptr<AddressBook> book = AddressBook::create();
  EXPECT_EQ(names(*book), answer ? QStringList({"王芳"}) : QStringList());
  book->addRecord(person("Nivora", {}));
  QString error;
  EXPECT_EQ(book->save(&error), answer) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, AddressBookAccess, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Allowed" : "Refused"; });

TEST(AddressBook, WithoutAnyoneToAskAccessIsRefusedButAskedAgainLater) {
  AddressBook::setAccessPromptHandler(nullptr);
  std::optional<bool> granted;
  AddressBook::create()->requestAccess([&](bool result) { granted = result; });
  ASSERT_TRUE(runEventsUntil([&] { return granted.has_value(); }));
  EXPECT_FALSE(*granted);
  EXPECT_EQ(AddressBook::authorizationStatus(), AddressBookAuthorizationStatus::NotDetermined);
  EXPECT_TRUE(requestAccess(true));
}

TEST(AddressBook, ASavedPersonGetsAnIdAndComesBackWithItsLabelledPhonesInOrder) {
  ASSERT_TRUE(requestAccess(true));
  const std::unique_ptr<AddressBook> book = AddressBook::create();
  const AddressBook::PersonRef service =
      person("Nivora", {{"激活提醒功能", "**62*02388888888#", {}}, {"关闭提醒功能", "##62#", {}}});
  book->addRecord(service);
  EXPECT_EQ(service->recordID, platform::kABRecordInvalidID);
  ASSERT_TRUE(book->save());
  EXPECT_GT(service->recordID, 0);
  EXPECT_FALSE(book->hasUnsavedChanges());

  const AddressBook::ConstPersonRef stored = AddressBook::create()->personWithRecordID(service->recordID);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->compositeName(), "Nivora");
  ASSERT_EQ(stored->phones.size(), 2);
  EXPECT_EQ(stored->phones[0].label, "激活提醒功能");
  EXPECT_EQ(stored->phones[0].value, "**62*02388888888#");
  EXPECT_EQ(stored->phones[1].label, "关闭提醒功能");
  EXPECT_EQ(stored->phones[1].value, "##62#");

  const std::unique_ptr<AddressBook> other = AddressBook::create();
  EXPECT_TRUE(other->removeRecord(service->recordID));
  EXPECT_FALSE(other->removeRecord(service->recordID));
  EXPECT_FALSE(other->removeRecord(4711));
  ASSERT_TRUE(other->save());
  EXPECT_EQ(AddressBook::create()->personWithRecordID(service->recordID), nullptr);

  // Ids are never handed out twice, even after the newest contact was removed.
  const AddressBook::PersonRef next = person("Next", {});
  other->addRecord(next);
  ASSERT_TRUE(other->save());
  EXPECT_GT(next->recordID, service->recordID);
}

TEST(AddressBook, ContactsWrittenByAnotherProgramKeepTheirIdsAndTheirOtherDetails) {
  ASSERT_TRUE(requestAccess(true));
  writeAsAnotherProgram(fixture("apple-3.0.vcf") + fixture("android-2.1.vcf"));
  auto ids = [] {
    QList<qint32> result;
    for (const auto& person : AddressBook::create()->allPeople()) result << person->recordID;
    return result;
  };
  const QList<qint32> first = ids();
  EXPECT_EQ(first, QList<qint32>({1, 2, 3, 4}));
  EXPECT_EQ(ids(), first);

  const std::unique_ptr<AddressBook> book = AddressBook::create();
  book->addRecord(person("Nivora", {}));
  ASSERT_TRUE(book->save());
  EXPECT_EQ(ids(), QList<qint32>({1, 2, 3, 4, 5}));
  const QByteArray file = contactsFile();
  for (const char* detail : {"item3.EMAIL;TYPE=INTERNET:zhang.wei@example.com", "ORG:重庆邮电有限公司;客服部;",
                             "NOTE:地址：重庆市渝中区", "EMAIL;TYPE=HOME:li@example.com", "X-NIVORA-RECORDID:4"})
    EXPECT_TRUE(file.contains(detail)) << detail;
}

TEST(AddressBook, SavesThroughTwoHandlesKeepBothChanges) {
  ASSERT_TRUE(requestAccess(true));
  writeAsAnotherProgram(fixture("gbk-2.1.vcf"));
  const std::unique_ptr<AddressBook> first = AddressBook::create();
  const std::unique_ptr<AddressBook> second = AddressBook::create();
  first->addRecord(person("First", {}));
  second->addRecord(person("Second", {}));
  ASSERT_TRUE(second->removeRecord(1));
  ASSERT_TRUE(first->save());
  ASSERT_TRUE(second->save());
  EXPECT_EQ(names(*AddressBook::create()), QStringList({"First", "Second"}));
  EXPECT_EQ(names(*second), QStringList({"First", "Second"}));
}

TEST(AddressBook, ChangesReachTheOtherHandlesCallbacksOffTheMainThreadWithTheNewContents) {
  ASSERT_TRUE(requestAccess(true));
  const std::unique_ptr<AddressBook> watching = AddressBook::create();
  const std::unique_ptr<AddressBook> saving = AddressBook::create();
  CallbackRecord watched;
  CallbackRecord saver;
  watching->registerExternalChangeCallback(&recordChange, &watched);
  saving->registerExternalChangeCallback(&recordChange, &saver);

  // Through another handle: the saving handle is not told of its own save.
  saving->addRecord(person("Saved", {}));
  ASSERT_TRUE(saving->save());
  ASSERT_TRUE(runEventsUntil([&] { return watched.callCount() == 1; }));
  {
    std::lock_guard lock(watched.mutex);
    EXPECT_EQ(watched.book, watching.get());
    EXPECT_EQ(watched.seen, QStringList({"Saved"}));
  }

  // By another program: every handle hears of it once.
  writeAsAnotherProgram(contactsFile() + fixture("gbk-2.1.vcf"));
  ASSERT_TRUE(runEventsUntil([&] { return watched.callCount() == 2 && saver.callCount() == 1; }));
  std::lock_guard lockWatched(watched.mutex);
  std::lock_guard lockSaver(saver.mutex);
  EXPECT_EQ(watched.seen, QStringList({"Saved", "王芳"}));
  EXPECT_EQ(saver.seen, QStringList({"Saved", "王芳"}));
  EXPECT_TRUE(watched.offMain);
  EXPECT_TRUE(saver.offMain);
  EXPECT_EQ(saver.calls, 1);
}

namespace {

struct DamagedFile {
  const char* file;
  QStringList names;  // of the contacts read from it
  bool setAside;      // whether the original must be set aside before the first write
};

void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.file; }

QStringList annaKunde(int count) {
  QStringList result;
  for (int i = 1; i <= count; ++i) result << QStringLiteral("Anna Kunde%1").arg(i);
  return result;
}

const DamagedFile kDamagedFiles[] = {
    {"nine-cards-end-missing.vcf", annaKunde(9), true},
    {"cut-last-card.vcf", annaKunde(2) << QStringLiteral("Cut"), true},
    {"random-bytes.bin", {}, true},
    {"apple-3.0.vcf", {QStringLiteral("张伟"), QStringLiteral("Dr. John Q. Appleseed Jr.")}, false},
};

QStringList setAsideFiles() {
  return QFileInfo(AddressBookDatabase::contactsFilePath())
      .dir()
      .entryList({QStringLiteral("Contacts.vcf.unreadable-*")}, QDir::Files);
}

}  // namespace

class AddressBookDamagedFile : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(AddressBookDamagedFile, LoadAndSavesKeepEveryContactAndAFileReadIncompletelyIsSetAsideFirst) {
  ASSERT_TRUE(requestAccess(true));
  const QByteArray original = fixture(GetParam().file);
  writeAsAnotherProgram(original);
  testing::internal::CaptureStderr();
  const std::unique_ptr<AddressBook> book = AddressBook::create();
  book->addRecord(person("Nivora", {}));
  ASSERT_TRUE(book->save());
  const QString log = QString::fromStdString(testing::internal::GetCapturedStderr());
  // A second save writes over what the book wrote itself: nothing more to set aside.
  const std::unique_ptr<AddressBook> again = AddressBook::create();
  again->addRecord(person("Second", {}));
  ASSERT_TRUE(again->save());

  EXPECT_EQ(names(*AddressBook::create()), GetParam().names + QStringList({"Nivora", "Second"}));
  const QStringList aside = setAsideFiles();
  if (!GetParam().setAside) {
    EXPECT_EQ(aside, QStringList());
    EXPECT_FALSE(log.contains(QStringLiteral("not read completely"))) << log.toStdString();
    return;
  }
  ASSERT_EQ(aside.size(), 1);
  QFile kept(QFileInfo(AddressBookDatabase::contactsFilePath()).dir().filePath(aside.front()));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), original);
  EXPECT_TRUE(log.contains(QStringLiteral("not read completely"))) << log.toStdString();
  EXPECT_TRUE(log.contains(aside.front())) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, AddressBookDamagedFile, ::testing::ValuesIn(kDamagedFiles),
                         [](const ::testing::TestParamInfo<DamagedFile>& info) {
                           return QString::fromLatin1(info.param.file).remove(u'.').remove(u'-').toStdString();
                         });
