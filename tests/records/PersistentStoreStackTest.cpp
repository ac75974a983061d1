#include "records/PersistentStoreStack.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "platform/Paths.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "support/TestHome.h"
#include "support/QtPrinters.h"

namespace {

QString nivoraStore() { return QDir(platform::Paths::documentsDirectory()).filePath("Nivora.sqlite"); }

// Leaves a store at the app's path written under a model with one more attribute.
void writeStoreOfAnotherModel() {
  QFile resource(":/model/Nivora.momd");
  PersistentStoreStack probe(QDir::tempPath());  // registers the compiled-in model
  ASSERT_NE(probe.managedObjectModel(), nullptr);
  ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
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
  EXPECT_FALSE(QFile::exists(nivoraStore()));
  ASSERT_NE(stack.managedObjectContext(), nullptr);
  EXPECT_TRUE(QFile::exists(nivoraStore()));
  EXPECT_EQ(stack.managedObjectContext(), stack.managedObjectContext());
  EXPECT_EQ(stack.persistentStoreCoordinator(), stack.managedObjectContext()->persistentStoreCoordinator());
  const platform::EntityDescription* entity = stack.managedObjectModel()->entity(RecordList::entityName);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->attributes, QStringList({"mainCallKey", "callTimeKey", "inserNum", "userPhoneNum", "deleteAgo"}));
}

TEST(PersistentStoreStack, SaveContextWritesPendingChanges) {
  PersistentStoreStack& stack = PersistentStoreStack::shared();
  stack.saveContext();  // nothing to save: no effect
  platform::ObjectContext* context = stack.managedObjectContext();
  context->insertNewObjectForEntityForName(RecordList::entityName)->setValue("139", RecordList::userPhoneNum);
  stack.saveContext();
  EXPECT_FALSE(context->hasChanges());
  PersistentStoreStack reopened;
  ASSERT_NE(reopened.managedObjectContext(), nullptr);
  platform::ObjectStoreError error;
  const auto found = reopened.managedObjectContext()->executeFetchRequest(
      {RecordList::entityName, platform::Predicate::where(RecordList::userPhoneNum, "139"), std::nullopt}, &error);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->size(), 1u);
}

TEST(PersistentStoreStack, LookUpAndNewestFirstListingRunOnIndexes) {
  ASSERT_NE(PersistentStoreStack::shared().managedObjectContext(), nullptr);
  // The queries the store runs for the duplicate look-up and for the records screen.
  const QString lookUp = queryPlan(
      "SELECT _pk, mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo FROM RecordList "
      "WHERE userPhoneNum = ?1 AND mainCallKey = ?2 AND inserNum = ?3");
  EXPECT_TRUE(lookUp.contains("USING INDEX _index_RecordList_userPhoneNum_mainCallKey_inserNum")) << lookUp.toStdString();
  const QString listing = queryPlan(
      "SELECT _pk, mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo FROM RecordList "
      "WHERE userPhoneNum = ?1 AND deleteAgo = ?2 ORDER BY inserNum DESC, _pk DESC");
  EXPECT_TRUE(listing.contains("USING INDEX _index_RecordList_userPhoneNum_deleteAgo_inserNum")) << listing.toStdString();
  EXPECT_FALSE(listing.contains("TEMP B-TREE")) << listing.toStdString();
}

TEST(PersistentStoreStack, AStoreWrittenWithAnotherModelIsReportedToTheTerminationHook) {
  writeStoreOfAnotherModel();
  std::vector<platform::ObjectStoreError> reported;
  PersistentStoreStack::setTerminationHook([&](const platform::ObjectStoreError& error) { reported.push_back(error); });

  EXPECT_EQ(PersistentStoreStack::shared().managedObjectContext(), nullptr);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].domain, "YOUR_ERROR_DOMAIN");
  EXPECT_EQ(reported[0].code, 9999);
  EXPECT_EQ(reported[0].localizedDescription, "Failed to initialize the application's saved data");
  EXPECT_EQ(reported[0].localizedFailureReason, "There was an error creating or loading the application's saved data.");
  ASSERT_NE(reported[0].underlyingError, nullptr);
  EXPECT_EQ(reported[0].underlyingError->code, platform::ObjectStoreIncompatibleModel);
  // Opened once: later calls neither retry nor report again; the facade answers as if empty.
  EXPECT_EQ(NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, "139",
                                                                           RecordList::inserNum, false),
            std::nullopt);
  EXPECT_EQ(reported.size(), 1u);
  PersistentStoreStack::setTerminationHook(nullptr);
}

using PersistentStoreStackDeathTest = ::testing::Test;

TEST_F(PersistentStoreStackDeathTest, AStoreWrittenWithAnotherModelEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  writeStoreOfAnotherModel();
  EXPECT_DEATH(NivoraCoerData::sharedCoerData().searchAllCollectionWithEntity(RecordList::entityName, "139",
                                                                              RecordList::inserNum, false),
               "Unresolved error Error Domain=YOUR_ERROR_DOMAIN Code=9999 \"Failed to initialize the application's "
               "saved data\", \\{.*There was an error creating or loading the application's saved data.*another model");
}
