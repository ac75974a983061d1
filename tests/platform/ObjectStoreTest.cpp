#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "platform/store/ObjectContext.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/ObjectStoreCoordinator.h"
#include "support/QtPrinters.h"
#include "support/TestHome.h"

using namespace platform;

namespace {

const QByteArray kCallModel = R"({"name": "Calls", "entities": [{"name": "Call",
  "attributes": [{"name": "owner", "type": "string"}, {"name": "caller", "type": "string"},
                 {"name": "time", "type": "string"}],
  "indexes": [["owner", "time"]]}]})";

ObjectModel modelFrom(const QByteArray& json) {
  QString error;
  std::optional<ObjectModel> model = ObjectModel::fromJson(json, &error);
  EXPECT_TRUE(model.has_value()) << error.toStdString();
  return *model;
}

// A file of the running test's own, so the cases stay apart even when run in one process.
QString storePath(const QString& name = QStringLiteral("calls.sqlite")) {
  const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
  QDir home(testing_support::testHome());
  home.mkpath(test);
  return home.filePath(test + u'/' + name);
}

// One coordinator and context over the store file, as the app holds them.
struct OpenStore {
  explicit OpenStore(const QString& path = storePath(), const QByteArray& model = kCallModel)
      : coordinator(modelFrom(model)) {
    ObjectStoreError error;
    opened = coordinator.addSQLiteStore(path, &error);
    EXPECT_TRUE(opened) << error.userInfoDescription().toStdString();
    context = std::make_unique<ObjectContext>(&coordinator);
  }
  ObjectRef insert(const QString& owner, const QString& caller, const QString& time) {
    ObjectRef call = context->insertNewObjectForEntityForName(QStringLiteral("Call"));
    call->setValue(owner, QStringLiteral("owner"));
    call->setValue(caller, QStringLiteral("caller"));
    call->setValue(time, QStringLiteral("time"));
    return call;
  }
  void save() {
    ObjectStoreError error;
    ASSERT_TRUE(context->save(&error)) << error.userInfoDescription().toStdString();
  }
  std::vector<ObjectRef> fetch(const Predicate& predicate, std::optional<SortDescriptor> sort = std::nullopt) {
    ObjectStoreError error;
    auto found = context->executeFetchRequest(FetchRequest{QStringLiteral("Call"), predicate, sort}, &error);
    EXPECT_TRUE(found.has_value()) << error.userInfoDescription().toStdString();
    return found ? found->objects() : std::vector<ObjectRef>{};
  }
  ObjectStoreCoordinator coordinator;
  bool opened = false;
  std::unique_ptr<ObjectContext> context;
};

QStringList callers(const std::vector<ObjectRef>& objects) {
  QStringList result;
  for (const ObjectRef& object : objects)
    result << object->valueForKey(QStringLiteral("caller")).value_or(QStringLiteral("<absent>"));
  return result;
}

// Runs SQL on the store file through a connection of its own, as another program would.
void runElsewhere(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

}  // namespace

TEST(ObjectStore, SavedObjectsComeBackThroughANewCoordinatorWithAbsentValuesAbsent) {
  {
    OpenStore store;
    store.insert(QStringLiteral("139"), QStringLiteral("caller-a"), QStringLiteral("20141020130509"));
    ObjectRef partial = store.context->insertNewObjectForEntityForName(QStringLiteral("Call"));
    partial->setValue(QStringLiteral("139"), QStringLiteral("owner"));
    partial->setValue(QStringLiteral(""), QStringLiteral("caller"));
    store.save();
    EXPECT_FALSE(store.context->hasChanges());
  }
  OpenStore reopened;
  const auto found = reopened.fetch(Predicate::where(QStringLiteral("owner"), QStringLiteral("139")),
                                    SortDescriptor{QStringLiteral("caller"), true});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->valueForKey(QStringLiteral("caller")), QString(""));
  EXPECT_EQ(found[0]->valueForKey(QStringLiteral("time")), std::nullopt);
  EXPECT_EQ(found[1]->valueForKey(QStringLiteral("caller")), QString("caller-a"));
  EXPECT_EQ(found[1]->valueForKey(QStringLiteral("time")), QString("20141020130509"));
  EXPECT_EQ(found[1]->valueForKey(QStringLiteral("noSuchAttribute")), std::nullopt);
  EXPECT_FALSE(found[1]->setValue(QStringLiteral("x"), QStringLiteral("noSuchAttribute")));
}

TEST(ObjectStore, FetchesSeeInsertedChangedAndDeletedObjectsBeforeTheSave) {
  OpenStore store;
  ObjectRef kept = store.insert("139", "kept", "1");
  ObjectRef moved = store.insert("139", "moved", "2");
  ObjectRef removed = store.insert("139", "removed", "3");
  ObjectRef arriving = store.insert("186", "arriving", "4");
  store.save();

  ObjectRef fresh = store.insert("139", "fresh", "5");
  moved->setValue(QStringLiteral("186"), QStringLiteral("owner"));
  arriving->setValue(QStringLiteral("139"), QStringLiteral("owner"));
  store.context->deleteObject(removed);
  EXPECT_TRUE(store.context->hasChanges());
  const Predicate owner139 = Predicate::where(QStringLiteral("owner"), QStringLiteral("139"));

  EXPECT_EQ(callers(store.fetch(owner139, SortDescriptor{QStringLiteral("time"), true})),
            QStringList({"kept", "arriving", "fresh"}));
  EXPECT_EQ(callers(store.fetch(Predicate::where(QStringLiteral("owner"), QStringLiteral("186")))),
            QStringList({"moved"}));
  // The object a fetch returns is the one the context holds, changes included.
  EXPECT_EQ(store.fetch(owner139, SortDescriptor{QStringLiteral("time"), true}).front(), kept);

  store.save();
  OpenStore reopened;
  EXPECT_EQ(callers(reopened.fetch(owner139, SortDescriptor{QStringLiteral("time"), false})),
            QStringList({"fresh", "arriving", "kept"}));
}

TEST(ObjectStore, SortFollowsCodePointsWithAbsentFirstAndEqualKeysInSaveOrder) {
  OpenStore store;
  store.insert("1", "second-of-equal", "b");
  store.insert("1", "emoji", QString::fromUtf8("\xF0\x9F\x98\x80"));    // U+1F600, a surrogate pair in UTF-16
  store.insert("1", "private-use", QString::fromUtf8("\xEE\x80\x80"));  // U+E000
  store.save();
  store.insert("1", "third-of-equal", "b");
  ObjectRef absent = store.context->insertNewObjectForEntityForName(QStringLiteral("Call"));
  absent->setValue(QStringLiteral("1"), QStringLiteral("owner"));
  absent->setValue(QStringLiteral("absent"), QStringLiteral("caller"));
  const Predicate owner = Predicate::where(QStringLiteral("owner"), QStringLiteral("1"));
  const QStringList ascending{"absent", "second-of-equal", "third-of-equal", "private-use", "emoji"};

  // Before the save the order comes from the context, after it from the store: the same.
  EXPECT_EQ(callers(store.fetch(owner, SortDescriptor{QStringLiteral("time"), true})), ascending);
  store.save();
  EXPECT_EQ(callers(store.fetch(owner, SortDescriptor{QStringLiteral("time"), true})), ascending);
  QStringList descending = ascending;
  std::reverse(descending.begin(), descending.end());
  EXPECT_EQ(callers(store.fetch(owner, SortDescriptor{QStringLiteral("time"), false})), descending);
}

TEST(ObjectStore, ValuesAreBoundSoQuotesAndSqlInThemOnlyCompareAsText) {
  OpenStore store;
  const QString hostile = QStringLiteral("x' OR '1'='1\" OR \"1\"=\"1; DROP TABLE Call; --");
  store.insert("139", hostile, "1");
  store.insert("139", "plain", "2");
  store.save();

  EXPECT_EQ(callers(store.fetch(Predicate::where(QStringLiteral("caller"), hostile))), QStringList({hostile}));
  EXPECT_TRUE(store.fetch(Predicate::where(QStringLiteral("caller"), QStringLiteral("' OR '1'='1"))).empty());
  EXPECT_TRUE(store.fetch(Predicate::where(QStringLiteral("owner"), QStringLiteral("139\" OR 1=1 --"))).empty());
  EXPECT_EQ(store.fetch(Predicate::where(QStringLiteral("owner"), QStringLiteral("139"))).size(), 2u);
}

TEST(ObjectStore, UnknownEntityOrAttributeIsAFetchError) {
  OpenStore store;
  struct Case {
    FetchRequest request;
    int code;
  } cases[] = {
      {{QStringLiteral("Nothing"), Predicate(), std::nullopt}, ObjectStoreUnknownEntity},
      {{QStringLiteral("Call"), Predicate::where(QStringLiteral("owner\" = \"x"), QStringLiteral("1")), std::nullopt},
       ObjectStoreUnknownAttribute},
      {{QStringLiteral("Call"), Predicate(), SortDescriptor{QStringLiteral("rowid"), true}},
       ObjectStoreUnknownAttribute},
  };
  for (const Case& c : cases) {
    ObjectStoreError error;
    EXPECT_FALSE(store.context->executeFetchRequest(c.request, &error).has_value());
    EXPECT_EQ(error.code, c.code) << error.localizedDescription.toStdString();
  }
  EXPECT_EQ(store.context->insertNewObjectForEntityForName(QStringLiteral("Nothing")), nullptr);
}

TEST(ObjectStore, DeletingAnUnsavedObjectForgetsItAndDeletingASavedOneRemovesItOnSave) {
  OpenStore store;
  ObjectRef saved = store.insert("1", "saved", "1");
  store.save();
  ObjectRef unsaved = store.insert("1", "unsaved", "2");
  store.context->deleteObject(unsaved);
  store.context->deleteObject(saved);
  EXPECT_TRUE(saved->isDeleted());
  EXPECT_TRUE(store.fetch(Predicate()).empty());
  store.save();
  EXPECT_FALSE(store.context->hasChanges());
  EXPECT_FALSE(saved->setValue(QStringLiteral("x"), QStringLiteral("caller")));
  OpenStore reopened;
  EXPECT_TRUE(reopened.fetch(Predicate()).empty());
}

TEST(ObjectStore, RefreshKeepsUnsavedChangesOnlyWhenMerging) {
  OpenStore store;
  ObjectRef call = store.insert("1", "before", "1");
  store.save();
  runElsewhere(storePath(), "UPDATE Call SET time = '9'");

  call->setValue(QStringLiteral("after"), QStringLiteral("caller"));
  store.context->refreshObject(call, true);
  EXPECT_EQ(call->valueForKey(QStringLiteral("caller")), QString("after"));
  EXPECT_EQ(call->valueForKey(QStringLiteral("time")), QString("9"));
  EXPECT_TRUE(store.context->hasChanges());

  store.context->refreshObject(call, false);
  EXPECT_EQ(call->valueForKey(QStringLiteral("caller")), QString("before"));
  EXPECT_FALSE(store.context->hasChanges());
}

TEST(ObjectStore, AFailedSaveWritesNothingAndKeepsTheChanges) {
  OpenStore store;
  store.insert("1", "first", "1");
  store.save();
  runElsewhere(storePath(),
               "CREATE TRIGGER refuse BEFORE INSERT ON Call WHEN NEW.caller = 'refused' "
               "BEGIN SELECT RAISE(ABORT, 'refused by trigger'); END;");
  store.fetch(Predicate()).front()->setValue(QStringLiteral("changed"), QStringLiteral("caller"));
  store.insert("1", "refused", "2");

  ObjectStoreError error;
  EXPECT_FALSE(store.context->save(&error));
  EXPECT_EQ(error.code, ObjectStoreSqlFailed);
  EXPECT_TRUE(error.localizedFailureReason.contains(QStringLiteral("refused by trigger")));
  EXPECT_TRUE(store.context->hasChanges());
  {
    OpenStore other;  // what is on disk: the update was rolled back with the insert
    EXPECT_EQ(callers(other.fetch(Predicate())), QStringList({"first"}));
  }
  runElsewhere(storePath(), "DROP TRIGGER refuse");
  store.save();
  OpenStore reopened;
  EXPECT_EQ(callers(reopened.fetch(Predicate(), SortDescriptor{QStringLiteral("time"), true})),
            QStringList({"changed", "refused"}));
}

TEST(ObjectStore, RollbackDropsEveryUnsavedChange) {
  OpenStore store;
  ObjectRef changed = store.insert("1", "changed", "1");
  ObjectRef removed = store.insert("1", "removed", "2");
  store.save();
  changed->setValue(QStringLiteral("other"), QStringLiteral("caller"));
  store.context->deleteObject(removed);
  ObjectRef fresh = store.insert("1", "fresh", "3");

  store.context->rollback();
  EXPECT_FALSE(store.context->hasChanges());
  EXPECT_FALSE(fresh->setValue(QStringLiteral("x"), QStringLiteral("caller")));  // no longer in the context
  EXPECT_EQ(callers(store.fetch(Predicate(), SortDescriptor{QStringLiteral("time"), true})),
            QStringList({"changed", "removed"}));
  EXPECT_FALSE(removed->isDeleted());
}

// A write transaction holds the store's write lock from before its first fetch to its
// commit: a second connection cannot write in between, and a failed commit writes nothing.
TEST(ObjectStore, AWriteTransactionKeepsOtherWritersOutUntilItsChangesAreCommitted) {
  OpenStore store;
  store.insert("1", "first", "1");
  store.save();
  ObjectStoreError error;
  int otherWrite = SQLITE_OK;
  EXPECT_TRUE(store.context->performWriteTransaction(
      [&] {
        if (store.fetch(Predicate::where(QStringLiteral("caller"), QStringLiteral("second"))).empty())
          store.insert("1", "second", "2");
        store.save();  // folded into the transaction's end
        sqlite3* other = nullptr;
        sqlite3_open(storePath().toUtf8().constData(), &other);
        otherWrite = sqlite3_exec(other, "INSERT INTO Call (owner, caller, time) VALUES ('1', 'second', '2')", nullptr,
                                  nullptr, nullptr);
        sqlite3_close(other);
      },
      &error))
      << error.userInfoDescription().toStdString();
  EXPECT_EQ(otherWrite, SQLITE_BUSY);
  EXPECT_FALSE(store.context->hasChanges());
  OpenStore reopened;
  EXPECT_EQ(callers(reopened.fetch(Predicate(), SortDescriptor{QStringLiteral("time"), true})),
            QStringList({"first", "second"}));

  runElsewhere(storePath(), "CREATE TRIGGER refuse BEFORE INSERT ON Call BEGIN SELECT RAISE(ABORT, 'full'); END;");
  EXPECT_FALSE(store.context->performWriteTransaction([&] { store.insert("1", "third", "3"); }, &error));
  EXPECT_TRUE(store.context->hasChanges());
  store.context->rollback();
  EXPECT_EQ(callers(reopened.fetch(Predicate(), SortDescriptor{QStringLiteral("time"), true})),
            QStringList({"first", "second"}));
}

TEST(ObjectStore, AStoreWhosePagesFailSQLitesCheckIsDamagedAndCanBeSalvaged) {
  {
    OpenStore created;
    for (int n = 0; n < 30; ++n) created.insert("1", QStringLiteral("caller-%1").arg(n), QString::number(n));
    created.save();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Call'", -1,
                     &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  const int indexPage = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  QFile file(storePath());
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.seek(qint64(indexPage - 1) * 4096));
  file.write(QByteArray(4096, '\x5a'));
  file.close();

  ObjectStoreCoordinator damaged(modelFrom(kCallModel));
  ObjectStoreError error;
  EXPECT_FALSE(damaged.addSQLiteStore(storePath(), &error));
  EXPECT_EQ(error.code, ObjectStoreDamaged) << error.userInfoDescription().toStdString();

  OpenStore fresh(storePath(QStringLiteral("fresh.sqlite")));
  EXPECT_EQ(fresh.coordinator.importReadableObjects(storePath(), &error), 30);
  EXPECT_EQ(fresh.fetch(Predicate()).size(), 30u);
}

TEST(ObjectStore, AStoreOpensOnlyUnderTheModelItWasWrittenWith) {
  { OpenStore created; }
  const QByteArray sameAttributesOtherIndexes =
      QByteArray(kCallModel).replace(R"([["owner", "time"]])", R"([["caller"]])");
  const QByteArray extraAttribute =
      QByteArray(kCallModel)
          .replace(R"({"name": "time", "type": "string"})",
                   R"({"name": "time", "type": "string"}, {"name": "note", "type": "string"})");
  ASSERT_NE(extraAttribute, kCallModel);
  {
    ObjectStoreCoordinator coordinator(modelFrom(sameAttributesOtherIndexes));
    ObjectStoreError error;
    EXPECT_TRUE(coordinator.addSQLiteStore(storePath(), &error)) << error.userInfoDescription().toStdString();
  }
  ObjectStoreCoordinator other(modelFrom(extraAttribute));
  ObjectStoreError error;
  EXPECT_FALSE(other.addSQLiteStore(storePath(), &error));
  EXPECT_EQ(error.code, ObjectStoreIncompatibleModel);
  EXPECT_FALSE(other.hasStore());
}

TEST(ObjectStore, FilesThatAreNotStoresOfTheModelAreRefused) {
  const QString foreign = storePath(QStringLiteral("foreign.sqlite"));
  runElsewhere(foreign, "CREATE TABLE Call (owner TEXT)");
  const QString garbage = storePath(QStringLiteral("garbage.sqlite"));
  QFile file(garbage);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();
  const struct {
    QString path;
    int code;
  } cases[] = {{foreign, ObjectStoreUnrecognised},
               {garbage, ObjectStoreCannotOpen},
               {storePath(QStringLiteral("missing-folder/calls.sqlite")), ObjectStoreCannotOpen}};
  for (const auto& c : cases) {
    ObjectStoreCoordinator coordinator(modelFrom(kCallModel));
    ObjectStoreError error;
    EXPECT_FALSE(coordinator.addSQLiteStore(c.path, &error)) << c.path.toStdString();
    EXPECT_EQ(error.code, c.code) << c.path.toStdString();
  }
}

TEST(ObjectModel, InvalidModelFilesAreRejectedWithAReason) {
  const char* cases[] = {
      "not json",
      R"({"entities": []})",
      R"({"entities": [{"name": "Call", "attributes": []}]})",
      R"({"entities": [{"name": "Call\"; DROP", "attributes": [{"name": "a", "type": "string"}]}]})",
      R"({"entities": [{"name": "Call", "attributes": [{"name": "_pk", "type": "string"}]}]})",
      R"({"entities": [{"name": "Call", "attributes": [{"name": "a", "type": "integer"}]}]})",
      R"({"entities": [{"name": "Call", "attributes": [{"name": "a", "type": "string"}, {"name": "a", "type": "string"}]}]})",
      R"({"entities": [{"name": "Call", "attributes": [{"name": "a", "type": "string"}], "indexes": [["b"]]}]})",
      R"({"entities": [{"name": "C", "attributes": [{"name": "a", "type": "string"}]},
                       {"name": "C", "attributes": [{"name": "a", "type": "string"}]}]})",
  };
  for (const char* json : cases) {
    QString error;
    EXPECT_FALSE(ObjectModel::fromJson(json, &error).has_value()) << json;
    EXPECT_FALSE(error.isEmpty()) << json;
  }
}

namespace {

// Calls c1 .. cN of owner 139 at times 1 .. N, saved.
void storeCalls(OpenStore& store, int count) {
  for (int n = 1; n <= count; ++n) store.insert("139", QStringLiteral("c%1").arg(n), QString::number(n));
  store.save();
}

FetchedObjects fetchInBatches(OpenStore& store, std::size_t batchSize,
                              SortDescriptor sort = {QStringLiteral("time"), true}) {
  ObjectStoreError error;
  auto found = store.context->executeFetchRequest(
      FetchRequest{QStringLiteral("Call"), Predicate::where(QStringLiteral("owner"), QStringLiteral("139")), sort,
                   batchSize},
      &error);
  EXPECT_TRUE(found.has_value()) << error.userInfoDescription().toStdString();
  return found.value_or(FetchedObjects());
}

QString callerOf(const ObjectRef& object) {
  return object ? object->valueForKey(QStringLiteral("caller")).value_or(QStringLiteral("<absent>"))
                : QStringLiteral("<null>");
}

}  // namespace

TEST(ObjectStore, ABatchedFetchReadsAnObjectsValuesWithItsBatchWhenOneOfThemIsFirstAskedFor) {
  OpenStore store;
  storeCalls(store, 5);
  const FetchedObjects fetched = fetchInBatches(store, 2);
  ASSERT_EQ(fetched.size(), 5u);
  // Changed by another program after the fetch: what is read later shows it.
  runElsewhere(storePath(), "UPDATE Call SET caller = caller || '-changed' WHERE time IN ('1', '5')");
  EXPECT_EQ(callerOf(fetched[0]), "c1-changed");
  runElsewhere(storePath(), "UPDATE Call SET caller = caller || '-changed' WHERE time IN ('2', '4')");
  // Read with the first one, before the second change.
  EXPECT_EQ(callerOf(fetched[1]), "c2");
  EXPECT_EQ(callerOf(fetched[3]), "c4-changed");
  EXPECT_EQ(callerOf(fetched[4]), "c5-changed");
}

TEST(ObjectStore, ABatchedFetchFindsWhatAFullFetchFindsAsTheSameObjects) {
  OpenStore store;
  storeCalls(store, 7);
  store.insert("139", "tie-a", "4");
  store.insert("139", "tie-b", "4");
  store.insert("186", "other owner", "3");
  store.save();
  const Predicate owner139 = Predicate::where(QStringLiteral("owner"), QStringLiteral("139"));
  const SortDescriptor sorts[] = {
      {QStringLiteral("time"), true}, {QStringLiteral("time"), false}, {QStringLiteral("caller"), true}};
  for (const SortDescriptor& sort : sorts) {
    for (std::size_t batchSize : {1u, 3u, 100u}) {
      // Read from the store, then with every object alive.
      const QStringList readInBatches = callers(fetchInBatches(store, batchSize, sort).objects());
      const std::vector<ObjectRef> full = store.fetch(owner139, sort);
      EXPECT_EQ(readInBatches, callers(full));
      const FetchedObjects batched = fetchInBatches(store, batchSize, sort);
      ASSERT_EQ(batched.size(), full.size());
      for (std::size_t i = 0; i < full.size(); ++i)
        EXPECT_EQ(batched[i], full[i]) << sort.attribute.toStdString() << (sort.ascending ? " up" : " down")
                                       << ", batches of " << batchSize << ", row " << i;
    }
  }
}

TEST(ObjectStore, ABatchedFetchLetsGoOfBatchesLookedAtLongAgo) {
  OpenStore store;
  storeCalls(store, 20);
  const FetchedObjects fetched = fetchInBatches(store, 2);
  std::vector<std::weak_ptr<ManagedObject>> seen;
  for (const ObjectRef& object : fetched) seen.push_back(object);
  EXPECT_TRUE(seen.front().expired());
  EXPECT_FALSE(seen.back().expired());
  // Read again when asked for again.
  EXPECT_EQ(callerOf(fetched[0]), "c1");
}

TEST(ObjectStore, ABatchedFetchWithUnsavedChangesSeesThem) {
  OpenStore store;
  storeCalls(store, 3);
  store.insert("139", "unsaved", "0");
  store.context->deleteObject(store.fetch(Predicate::where(QStringLiteral("caller"), QStringLiteral("c2"))).front());
  const FetchedObjects fetched = fetchInBatches(store, 2);
  EXPECT_EQ(callers(fetched.objects()), QStringList({"unsaved", "c1", "c3"}));
}

TEST(ObjectStore, ABatchedFetchsRowRemovedElsewhereReadsAsAnObjectOfNoContextWithNothing) {
  OpenStore store;
  storeCalls(store, 3);
  const FetchedObjects fetched = fetchInBatches(store, 3);
  runElsewhere(storePath(), "DELETE FROM Call WHERE time = '2'");
  EXPECT_EQ(callerOf(fetched[0]), "c1");
  EXPECT_EQ(callerOf(fetched[1]), "<absent>");
  EXPECT_FALSE(fetched[1]->setValue(QStringLiteral("x"), QStringLiteral("caller")));
  EXPECT_EQ(callerOf(fetched[2]), "c3");
}

TEST(ObjectStore, ABatchedFetchsUnreadObjectsAreNullOnceTheContextHasGone) {
  OpenStore store;
  storeCalls(store, 4);
  FetchedObjects fetched = fetchInBatches(store, 2);
  store.context.reset();
  EXPECT_EQ(fetched[2], nullptr);
  EXPECT_EQ(fetched.size(), 4u);
  fetched.erase(0);
  EXPECT_EQ(fetched.size(), 3u);
}

TEST(ObjectStore, TheStoreGenerationChangesWithSavesThatWriteAndWithOtherWriters) {
  OpenStore store;
  storeCalls(store, 1);
  const quint64 start = store.context->storeGeneration();
  store.save();  // nothing to write
  store.fetch(Predicate());
  EXPECT_EQ(store.context->storeGeneration(), start);

  store.insert("139", "new", "2");
  store.save();
  const quint64 afterSave = store.context->storeGeneration();
  EXPECT_NE(afterSave, start);

  runElsewhere(storePath(), "INSERT INTO Call (owner, caller, time) VALUES ('139', 'elsewhere', '3')");
  const quint64 afterOther = store.context->storeGeneration();
  EXPECT_NE(afterOther, afterSave);
  EXPECT_EQ(store.context->storeGeneration(), afterOther);
}

namespace {

struct LimitCase {
  const char* name;
  std::size_t batchSize;
  bool unsavedChanges;
  QStringList expected;
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

// c1..c4 saved; with unsaved changes c1 is deleted and "new" (time 0) inserted before the
// others.
const LimitCase kLimitCases[] = {
    {"Saved", 0, false, {"c1", "c2"}},
    {"SavedInBatches", 1, false, {"c1", "c2"}},
    {"Unsaved", 0, true, {"new", "c2"}},
    {"UnsavedInBatches", 1, true, {"new", "c2"}},
};

class FetchLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FetchLimitTest, KeepsTheFirstObjectsOfTheResultAsTheContextSeesIt) {
  OpenStore store;
  storeCalls(store, 4);
  if (GetParam().unsavedChanges) {
    store.context->deleteObject(store.fetch(Predicate::where(QStringLiteral("caller"), QStringLiteral("c1"))).front());
    store.insert("139", "new", "0");
  }
  FetchRequest request{QStringLiteral("Call"), Predicate::where(QStringLiteral("owner"), QStringLiteral("139")),
                       SortDescriptor{QStringLiteral("time"), true}, GetParam().batchSize};
  request.fetchLimit = 2;
  ObjectStoreError error;
  const auto found = store.context->executeFetchRequest(request, &error);
  ASSERT_TRUE(found.has_value()) << error.userInfoDescription().toStdString();
  EXPECT_EQ(callers(found->objects()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(ObjectStore, FetchLimitTest, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
