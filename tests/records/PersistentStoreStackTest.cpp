#include "records/PersistentStoreStack.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include "platform/env/Paths.h"
#include "platform/store/ContentDigest.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

namespace {

QString nivoraStore() { return QDir(platform::Paths::documentsDirectory()).filePath("Nivora.sqlite"); }

// Leaves a store at the app's path written under a model with one more attribute.
void writeStoreOfAnotherModel() {
  QFile resource(":/model/Nivora.momd");
  PersistentStoreStack probe(QDir::tempPath());  // registers the compiled-in model
  // A failed ASSERT leaves this helper alone, not the calling test, which then runs on with
  // whatever file is there. The same holds for the other write helpers. ASSERT also needs a void
  // function, so the helpers that return a value use EXPECT.
  ASSERT_NE(probe.managedObjectModel(), nullptr);
  ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
  // The replacement matches the model's text exactly, spacing included. If the resource were laid
  // out differently, nothing would be replaced and the store would be written under the app's own
  // model, so the case would no longer show a foreign one.
  const QByteArray other = resource.readAll().replace(R"({"name": "deleteAgo", "type": "string"})",
                                                      R"({"name": "deleteAgo", "type": "string"},
                                                         {"name": "callLength", "type": "string"})");
  QString modelError;
  std::optional<platform::ObjectModel> model = platform::ObjectModel::fromJson(other, &modelError);
  ASSERT_TRUE(model.has_value()) << modelError.toStdString();
  platform::ObjectStoreCoordinator coordinator(*model);
  platform::ObjectStoreError error;
  ASSERT_TRUE(coordinator.addSQLiteStore(nivoraStore(), &error));
}

// Returns SQLite's own account of how it would run the query, one step per line. The query is not
// executed, so its ?1, ?2 parameters can stay unbound. The store must exist already: sqlite3_open
// would otherwise make an empty database, and preparing would fail for want of the table.
QString queryPlan(const char* sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(nivoraStore().toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, (QByteArray("EXPLAIN QUERY PLAN ") + sql).constData(), -1, &statement, nullptr),
            SQLITE_OK);
  QString plan;
  while (sqlite3_step(statement) == SQLITE_ROW)
    plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3))) + u'\n';
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return plan;
}

}  // namespace

TEST(PersistentStoreStack, TheStoreIsNivoraSqliteInTheDocumentsDirectoryCreatedWithTheContext) {
  PersistentStoreStack& stack = PersistentStoreStack::shared();
  EXPECT_EQ(stack.applicationDocumentsDirectory(), platform::Paths::documentsDirectory());
  // Has to come before the context is asked for: it shows that getting the shared stack and its
  // directory creates no file yet.
  EXPECT_FALSE(QFile::exists(nivoraStore()));
  ASSERT_NE(stack.managedObjectContext(), nullptr);
  EXPECT_TRUE(QFile::exists(nivoraStore()));
  // Two calls must give the same context, otherwise changes pending in one would be missed by a
  // save of the other.
  EXPECT_EQ(stack.managedObjectContext(), stack.managedObjectContext());
  EXPECT_EQ(stack.persistentStoreCoordinator(), stack.managedObjectContext()->persistentStoreCoordinator());
  const platform::EntityDescription* entity = stack.managedObjectModel()->entity(RecordList::entityName);
  ASSERT_NE(entity, nullptr);
  // The comparison is ordered, so this fixes the sequence of the attributes as well as their
  // names.
  EXPECT_EQ(entity->attributes, QStringList({"mainCallKey", "callTimeKey", "inserNum", "userPhoneNum", "deleteAgo"}));
}

TEST(PersistentStoreStack, SaveContextWritesPendingChanges) {
  PersistentStoreStack& stack = PersistentStoreStack::shared();
  stack.saveContext();  // nothing to save: no effect
  platform::ObjectContext* context = stack.managedObjectContext();
  context->insertNewObjectForEntityForName(RecordList::entityName)->setValue("139", RecordList::userPhoneNum);
  stack.saveContext();
  EXPECT_FALSE(context->hasChanges());
  // A second stack reads the same path with a context of its own, so the record can be found there
  // only if the save reached the file.
  PersistentStoreStack reopened;
  ASSERT_NE(reopened.managedObjectContext(), nullptr);
  platform::ObjectStoreError error;
  const auto found = reopened.managedObjectContext()->executeFetchRequest(
      {RecordList::entityName, platform::Predicate::where(RecordList::userPhoneNum, "139"), std::nullopt}, &error);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 1u);
}

TEST(PersistentStoreStack, LookUpAndNewestFirstListingRunOnIndexes) {
  // Creates the store and its indexes, which queryPlan needs to find in the file.
  ASSERT_NE(PersistentStoreStack::shared().managedObjectContext(), nullptr);
  // The queries the store runs for the duplicate look-up and for the records screen.
  const QString lookUp = queryPlan(
      "SELECT _pk, mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo FROM RecordList "
      "WHERE userPhoneNum = ?1 AND mainCallKey = ?2 AND inserNum = ?3");
  // All three conditions are equalities on the three columns of this index, so the look-up goes
  // straight to the matching entries instead of reading the owner's whole list.
  EXPECT_TRUE(lookUp.contains("USING INDEX _index_RecordList_userPhoneNum_mainCallKey_inserNum"))
      << lookUp.toStdString();
  const QString listing = queryPlan(
      "SELECT _pk, mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo FROM RecordList "
      "WHERE userPhoneNum = ?1 AND deleteAgo = ?2 ORDER BY inserNum DESC, _pk DESC");
  EXPECT_TRUE(listing.contains("USING INDEX _index_RecordList_userPhoneNum_deleteAgo_inserNum"))
      << listing.toStdString();
  // With userPhoneNum and deleteAgo fixed, the index already holds the entries by inserNum and can
  // be walked backwards. SQLite names a TEMP B-TREE in the plan when it has to sort the rows
  // itself, which would mean the order no longer comes from the index.
  EXPECT_FALSE(listing.contains("TEMP B-TREE")) << listing.toStdString();
}

// Each case leaves an unusable file at the store's path: the stack sets it aside untouched,
// starts a new store that takes new calls, and copies over what can still be read.
struct UnusableFileCase {
  const char* name;
  // Runs before the shared stack is touched and leaves the file closed at nivoraStore().
  void (*write)();
  bool damaged;        // damaged rather than something else's file
  int salvaged;        // records found again in it
  QStringList listed;  // the owner's live calls afterwards ("caller time")
};

// GoogleTest finds this through the argument's type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const UnusableFileCase& c, std::ostream* out) { *out << c.name; }

const QString kOwner = QStringLiteral("13912345678");

// Builds calls in the form InsertMyRecord takes. Call n comes from 1380000 followed by n in four
// digits, at minute n % 60 past 08:00: n = 7 gives 13800000007 at 08:07:00. Callers differ up to n
// = 9999, but times repeat from n = 60, so a list to be compared in time order should stay below
// that.
nlohmann::json calls(int count) {
  nlohmann::json items = nlohmann::json::array();
  for (int n = 0; n < count; ++n)
    items.push_back(
        {{"MainCall", QStringLiteral("1380000%1").arg(n, 4, 10, QLatin1Char('0')).toStdString()},
         {"CallTime", QStringLiteral("2014/10/19 08:%1:00").arg(n % 60, 2, 10, QLatin1Char('0')).toStdString()}});
  return items;
}

// A store of 40 calls of kOwner, the first deleted, closed (its log written back).
void writeStoreWithCalls() {
  PersistentStoreStack earlier;
  ASSERT_NE(earlier.managedObjectContext(), nullptr);
  platform::ObjectContext* context = earlier.managedObjectContext();
  const nlohmann::json items = calls(40);
  for (size_t n = 0; n < items.size(); ++n) {
    const platform::ObjectRef record = context->insertNewObjectForEntityForName(RecordList::entityName);
    const QString caller = QString::fromStdString(items[n]["MainCall"].get<std::string>());
    const QString time = QString::fromStdString(items[n]["CallTime"].get<std::string>());
    record->setValue(caller, RecordList::mainCallKey);
    record->setValue(time, RecordList::callTimeKey);
    record->setValue(RecordList::sortKeyOf(time), RecordList::inserNum);
    record->setValue(kOwner, RecordList::userPhoneNum);
    // Call 0, from 13800000000 at 08:00:00, is the deleted one. A salvage therefore finds 40
    // records while the listing shows 39.
    record->setValue(n == 0 ? RecordList::deleted : RecordList::live, RecordList::deleteAgo);
  }
  platform::ObjectStoreError error;
  ASSERT_TRUE(context->save(&error)) << error.userInfoDescription().toStdString();
}

// Gives the number of the first page of a table or index, counted from 1 as SQLite does, or 0 when
// the schema has no such name.
int pageOf(const char* name) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(nivoraStore().toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
  const int page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return page;
}

// Works in two ways. With truncate the file is cut to offset bytes and the bytes argument is
// ignored; without it the bytes replace what lies at offset and the rest of the file stays.
void overwriteFile(qint64 offset, const QByteArray& bytes, bool truncate = false) {
  QFile file(nivoraStore());
  // ReadWrite keeps the present contents; WriteOnly alone would empty the file on opening.
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  if (truncate)
    ASSERT_TRUE(file.resize(offset));
  else {
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
}

void writeTruncatedStore() {
  writeStoreWithCalls();
  overwriteFile(4096, {}, true);  // the first page is left, the tables are gone
}

// Nothing here resembles a SQLite header, yet the case expects this to count as damage, not as a
// file of something else.
void writeGarbage() {
  QFile file(nivoraStore());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, '\x5a'));
}

// A sound database that merely lacks the store's tables, so the stack must turn it away without
// calling it damaged.
void writeForeignDatabase() {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(nivoraStore().toUtf8().constData(), &db), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')", nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
}

void writeStoreWithADamagedIndex() {
  writeStoreWithCalls();
  const int page = pageOf("_index_RecordList_userPhoneNum_deleteAgo_inserNum");
  // Page 0 would mean the index was not found and would give a negative offset; page 1 holds the
  // file header and the schema, whose loss would be a different kind of damage.
  ASSERT_GT(page, 1);
  // Pages count from 1, so page 5 starts at byte 4 * 4096 = 16384. The table's own pages are left
  // alone, which is why all 40 records can still be salvaged.
  overwriteFile(qint64(page - 1) * 4096, QByteArray(4096, '\x5a'));
}

// The same damage to a store that has passed the check once (the check is not run again
// for bytes it has passed).
void writeCheckedStoreWithADamagedIndex() {
  writeStoreWithCalls();
  {
    // The inner block closes this stack before the file is damaged. Asking for the condition opens
    // the store and runs the check, which leaves the -checked file behind; the overwritten page
    // then no longer fits the digest kept there, so the check has to run again.
    PersistentStoreStack checked;
    ASSERT_EQ(checked.storeCondition().state, StoreCondition::State::Sound);
  }
  ASSERT_TRUE(QFile::exists(nivoraStore() + QStringLiteral("-checked")));
  const int page = pageOf("_index_RecordList_userPhoneNum_deleteAgo_inserNum");
  ASSERT_GT(page, 1);
  overwriteFile(qint64(page - 1) * 4096, QByteArray(4096, '\x5a'));
}

// Lists kOwner's calls that are not deleted, newest first, since false asks for descending
// inserNum. A failed search is recorded as a test failure and gives an empty list.
QStringList liveCalls() {
  QStringList result;
  const auto records = NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                                      RecordList::inserNum, false);
  EXPECT_TRUE(records.has_value());
  for (const platform::ObjectRef& record : records.value_or(std::vector<platform::ObjectRef>{}))
    result << *record->valueForKey(RecordList::mainCallKey) + u' ' + *record->valueForKey(RecordList::callTimeKey);
  return result;
}

// Spells out what liveCalls should give for writeStoreWithCalls: from 13800000039 at 08:39:00 down
// to 13800000001 at 08:01:00. The loop stops at 1 because call 0 was deleted.
QStringList liveCallsOfWrittenStore() {
  QStringList result;
  for (int n = 39; n >= 1; --n)
    result << QStringLiteral("1380000%1 2014/10/19 08:%2:00")
                  .arg(n, 4, 10, QLatin1Char('0'))
                  .arg(n % 60, 2, 10, QLatin1Char('0'));
  return result;
}

class UnusableStoreFile : public ::testing::TestWithParam<UnusableFileCase> {};

TEST_P(UnusableStoreFile, IsSetAsideUntouchedAndANewStoreTakesNewCalls) {
  const UnusableFileCase& c = GetParam();
  c.write();
  QFile original(nivoraStore());
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // Read before the stack is first used, as the later comparison needs the bytes from before the
  // file was set aside.
  const QByteArray bytes = original.readAll();
  original.close();

  PersistentStoreStack& stack = PersistentStoreStack::shared();
  ASSERT_NE(stack.managedObjectContext(), nullptr);
  const StoreCondition& condition = stack.storeCondition();
  EXPECT_EQ(condition.state, StoreCondition::State::SetAside);
  // Either code counts as damage. For a foreign database or another model both comparisons must be
  // false, so the error has to carry some other code.
  EXPECT_EQ(
      condition.error.code == platform::ObjectStoreDamaged || condition.error.code == platform::ObjectStoreCannotOpen,
      c.damaged)
      << condition.error.userInfoDescription().toStdString();
  EXPECT_EQ(condition.salvagedRecords, c.salvaged);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("/Nivora\\.sqlite\\.damaged-\\d{8}-\\d{6}\\z"))
                  .match(condition.setAsidePath)
                  .hasMatch())
      << condition.setAsidePath.toStdString();
  QFile setAside(condition.setAsidePath);
  ASSERT_TRUE(setAside.open(QIODevice::ReadOnly));
  // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not two whole
  // files.
  EXPECT_TRUE(setAside.readAll() == bytes) << "the set-aside file was changed";

  EXPECT_EQ(liveCalls(), c.listed);
  // New calls arrive; a call deleted before the damage, if found again, stays deleted.
  nlohmann::json page = calls(2);
  // Later than all the written calls, so it must come first in the listing. The two calls before
  // it, 13800000000 and 13800000001, are also in the salvaged stores and test how repeats are
  // handled.
  page.push_back({{"MainCall", "13900000000"}, {"CallTime", "2014/10/20 12:00:00"}});
  EXPECT_TRUE(NivoraCoerData::sharedCoerData().InsertMyRecord(page, kOwner));
  QStringList expected = c.listed;
  expected.prepend(QStringLiteral("13900000000 2014/10/20 12:00:00"));
  // With nothing salvaged both repeated calls are new, giving three entries. With 40 salvaged,
  // 13800000001 is already listed and must not appear twice, and 13800000000 stays deleted, giving
  // 39 + 1 = 40 entries.
  if (c.salvaged == 0)
    expected << QStringLiteral("13800000001 2014/10/19 08:01:00") << QStringLiteral("13800000000 2014/10/19 08:00:00");
  EXPECT_EQ(liveCalls(), expected);
}

// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStoreFile,
    ::testing::Values(UnusableFileCase{"Truncated", &writeTruncatedStore, true, 0, {}},
                      UnusableFileCase{"Overwritten", &writeGarbage, true, 0, {}},
                      UnusableFileCase{"ADatabaseOfSomethingElse", &writeForeignDatabase, false, 0, {}},
                      UnusableFileCase{"WrittenWithAnotherModel", &writeStoreOfAnotherModel, false, 0, {}},
                      UnusableFileCase{"OneIndexPageOverwritten", &writeStoreWithADamagedIndex, true, 40,
                                       liveCallsOfWrittenStore()},
                      UnusableFileCase{"OneIndexPageOverwrittenAfterACheck", &writeCheckedStoreWithADamagedIndex, true,
                                       40, liveCallsOfWrittenStore()}),
    [](const ::testing::TestParamInfo<UnusableFileCase>& info) { return info.param.name; });

// The check of every page is skipped for a file byte for byte as it was when it last
// passed. Shown with a damaged file whose digest is kept as if it had passed: it opens.
// A log that holds anything makes the file alone not what is read: it is checked then.
void writeDamagedStoreTakenAsChecked(const QByteArray& log) {
  writeStoreWithADamagedIndex();
  QFile store(nivoraStore());
  ASSERT_TRUE(store.open(QIODevice::ReadOnly));
  const QByteArray bytes = store.readAll();
  platform::ContentDigest digest;
  digest.add(bytes.constData(), std::size_t(bytes.size()));
  QFile checked(nivoraStore() + QStringLiteral("-checked"));
  ASSERT_TRUE(checked.open(QIODevice::WriteOnly));
  // Same form as the stack's own note of a passed check: the digest in hex and a newline, in a
  // file beside the store.
  checked.write(digest.hex() + '\n');
  if (log.isEmpty()) return;
  QFile wal(nivoraStore() + QStringLiteral("-wal"));
  ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
  wal.write(log);
}

TEST(PersistentStoreStack, AFileWhoseBytesPassedTheCheckBeforeIsNotCheckedAgain) {
  writeDamagedStoreTakenAsChecked({});
  // Sound here proves the check was skipped: the same damage without the kept digest ends in
  // SetAside, as the OneIndexPageOverwritten case shows.
  EXPECT_EQ(PersistentStoreStack::shared().storeCondition().state, StoreCondition::State::Sound);
}

TEST(PersistentStoreStack, AFileWithALogIsCheckedEvenWhenItsBytesPassedBefore) {
  // Store and digest agree just as in the test before; the log beside them is the one difference
  // and must be enough to bring the check back.
  writeDamagedStoreTakenAsChecked(QByteArray(32, '\x01'));
  EXPECT_EQ(PersistentStoreStack::shared().storeCondition().state, StoreCondition::State::SetAside);
}

TEST(PersistentStoreStack, AForeignDatabaseIsNotSwitchedToWriteAheadLogging) {
  writeForeignDatabase();
  ASSERT_NE(PersistentStoreStack::shared().managedObjectContext(), nullptr);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(PersistentStoreStack::shared().storeCondition().setAsidePath.toUtf8().constData(), &db),
            SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  // SQLite records write-ahead logging in the database file itself, so a file that had been
  // switched would still answer "wal" here. The text belongs to the statement and has to be
  // compared before it is finalized.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "delete");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// A page limit stands for a full disk: the store is kept and read, saves fail and say so.
TEST(PersistentStoreStack, OnAFullDiskTheStoreIsKeptAndReadAndSavesFailWithTheReason) {
  writeStoreWithCalls();
  // Must be set before the shared stack opens the store. SQLite does not lower the limit below the
  // file's present size, so the existing pages stay readable but the file cannot grow.
  PersistentStoreStack::setSharedStoreOptions({false, {{QStringLiteral("max_page_count"), QStringLiteral("1")}}});
  PersistentStoreStack& stack = PersistentStoreStack::shared();
  ASSERT_NE(stack.managedObjectContext(), nullptr);
  EXPECT_EQ(liveCalls(), liveCallsOfWrittenStore());
  // 400 calls need more room than the existing pages have spare, so the insert runs into the
  // limit. They go to another owner, which leaves kOwner's list as the measure of what was kept.
  EXPECT_FALSE(NivoraCoerData::sharedCoerData().InsertMyRecord(calls(400), QStringLiteral("18612345678")));
  ASSERT_TRUE(stack.lastFailure().has_value());
  EXPECT_EQ(stack.lastFailure()->sqliteCode, SQLITE_FULL);
  EXPECT_EQ(liveCalls(), liveCallsOfWrittenStore());
  EXPECT_TRUE(QFile::exists(nivoraStore()));
}

TEST(PersistentStoreStack, WhenNoStoreCanBeCreatedNothingEndsTheProcessAndTheReasonIsKept) {
  // No file exists yet, so the limit really is one page. The schema takes that page and the tables
  // need more, so creating the store fails as on a full disk.
  PersistentStoreStack::setSharedStoreOptions({false, {{QStringLiteral("max_page_count"), QStringLiteral("1")}}});
  std::vector<platform::ObjectStoreError> reported;
  PersistentStoreStack::setTerminationHook([&](const platform::ObjectStoreError& error) { reported.push_back(error); });
  PersistentStoreStack& stack = PersistentStoreStack::shared();
  EXPECT_EQ(stack.managedObjectContext(), nullptr);
  EXPECT_EQ(stack.storeCondition().state, StoreCondition::State::Unavailable);
  // The low byte is SQLite's primary result code; masking drops any extended detail above it.
  EXPECT_EQ(stack.storeCondition().error.sqliteCode & 0xff, SQLITE_FULL);
  // One failed opening, one report, although the condition has been asked for as well. The hook
  // gets a general error, while the SQLite reason is kept in storeCondition().
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].domain, "YOUR_ERROR_DOMAIN");
  EXPECT_EQ(reported[0].code, 9999);
  EXPECT_FALSE(NivoraCoerData::sharedCoerData().InsertMyRecord(calls(1), kOwner));
  // The search answers nullopt and not an empty list, so a caller can tell a store that cannot be
  // read from an owner without calls.
  EXPECT_EQ(NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, kOwner,
                                                                           RecordList::inserNum, false),
            std::nullopt);
  // The hook holds a reference to the local vector and must be removed before that goes out of
  // scope.
  PersistentStoreStack::setTerminationHook(nullptr);
}

// Opened ahead, the check and the salvage run on a thread of their own; what the first use
// finds is the same as when it opens the store itself.
TEST(PersistentStoreStack, AStoreOpenedAheadIsSetAsideAndSalvagedAsOnFirstUse) {
  writeStoreWithADamagedIndex();
  PersistentStoreStack& stack = PersistentStoreStack::shared();
  stack.openAhead();
  // Nothing in the test waits for the opening thread, so this call has to return the finished
  // result, salvage included.
  ASSERT_NE(stack.managedObjectContext(), nullptr);
  EXPECT_EQ(stack.storeCondition().state, StoreCondition::State::SetAside);
  EXPECT_EQ(stack.storeCondition().salvagedRecords, 40);
  EXPECT_EQ(liveCalls(), liveCallsOfWrittenStore());
}

// A hook may end the program or show a window: it is told on the thread that uses the
// store, never on the one that opened it.
TEST(PersistentStoreStack, WhenAStoreOpenedAheadCannotBeCreatedTheHookIsToldOnTheUsingThread) {
  PersistentStoreStack::setSharedStoreOptions({false, {{QStringLiteral("max_page_count"), QStringLiteral("1")}}});
  std::vector<QThread*> reportedOn;
  PersistentStoreStack::setTerminationHook(
      [&](const platform::ObjectStoreError&) { reportedOn.push_back(QThread::currentThread()); });
  PersistentStoreStack& stack = PersistentStoreStack::shared();
  stack.openAhead();
  EXPECT_EQ(stack.managedObjectContext(), nullptr);
  EXPECT_EQ(stack.storeCondition().state, StoreCondition::State::Unavailable);
  // Comparing whole vectors checks two things at once: the hook ran exactly once, and on this
  // thread. As the vector has no lock, a call from the opening thread would also be a race.
  EXPECT_EQ(reportedOn, std::vector<QThread*>{QThread::currentThread()});
  PersistentStoreStack::setTerminationHook(nullptr);
}
