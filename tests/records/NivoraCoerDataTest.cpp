#include "records/NivoraCoerData.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>

#include "records/PersistentStoreStack.h"
#include "records/RecordList.h"
#include "support/QtPrinters.h"
#include "support/SqlElsewhere.h"

namespace {

using nlohmann::json;

const QString kOwner = QStringLiteral("13912345678");
const QString kOtherOwner = QStringLiteral("18612345678");

json call(const char* caller, const char* time) { return json{{"MainCall", caller}, {"CallTime", time}}; }

NivoraCoerData& store() { return NivoraCoerData::sharedCoerData(); }

// The owner's live records newest first, as the records screen lists them: "caller time" each.
QStringList listed(const QString& owner) {
  const auto records =
      store().searchAllCollectionWithEntity(RecordList::entityName, owner, RecordList::inserNum, false);
  EXPECT_TRUE(records.has_value());
  QStringList result;
  for (const platform::ObjectRef& record : records.value_or(std::vector<platform::ObjectRef>{}))
    result << record->valueForKey(RecordList::mainCallKey).value_or("<absent>") + u' ' +
                  record->valueForKey(RecordList::callTimeKey).value_or("<absent>");
  return result;
}

QString storeFile() {
  return QDir(PersistentStoreStack::shared().applicationDocumentsDirectory()).filePath("Nivora.sqlite");
}

// What is on disk, read by a connection of its own: every record of the owner, tombstones included.
int storedRecordCount(const QString& owner) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(storeFile().toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM RecordList WHERE userPhoneNum = ?1", -1, &statement, nullptr);
  const QByteArray utf8 = owner.toUtf8();
  sqlite3_bind_text(statement, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
  const int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return count;
}

void runElsewhere(const char* sql) { ::runElsewhere(storeFile(), sql); }

}  // namespace

TEST(NivoraCoerData, TheSamePageMergedTwiceIsStoredOnce) {
  const json page = json::array({call("13800000001", "2014/10/20 13:05:09"), call("13800000002", "2014/10/20 13:06:00"),
                                 call("02312345678", "2014/10/19 08:00:00")});
  EXPECT_TRUE(store().InsertMyRecord(page, kOwner));
  EXPECT_TRUE(store().InsertMyRecord(page, kOwner));
  EXPECT_EQ(listed(kOwner), QStringList({"13800000002 2014/10/20 13:06:00", "13800000001 2014/10/20 13:05:09",
                                         "02312345678 2014/10/19 08:00:00"}));
  EXPECT_EQ(storedRecordCount(kOwner), 3);
}

TEST(NivoraCoerData, RecordsAreStoredNormalisedAndLiveUnderTheirOwner) {
  store().InsertMyRecord(json::array({call("+86 139-0000-0001", "2014/1/05 3:04:05")}), kOwner);
  const platform::ObjectRef record = store().queryASingle(RecordList::entityName, kOwner);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->valueForKey(RecordList::mainCallKey), QString("+86 139-0000-0001"));  // as the service sent it
  EXPECT_EQ(record->valueForKey(RecordList::callTimeKey), QString("2014/01/05 03:04:05"));
  EXPECT_EQ(record->valueForKey(RecordList::inserNum), QString("20140105030405"));
  EXPECT_EQ(record->valueForKey(RecordList::userPhoneNum), kOwner);
  EXPECT_EQ(record->valueForKey(RecordList::deleteAgo), QString("YES"));
}

// Each case merges its batches in order under one owner and lists what is left.
struct MergeCase {
  const char* name;
  std::vector<json> batches;
  QStringList listed;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class NivoraCoerDataMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(NivoraCoerDataMerge, KeepsOneRecordPerCallerAndSecond) {
  for (const json& batch : GetParam().batches) EXPECT_TRUE(store().InsertMyRecord(batch, kOwner));
  EXPECT_EQ(listed(kOwner), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NivoraCoerDataMerge,
    ::testing::Values(
        MergeCase{"SameCallerSameSecondInOneBatch",
                  {json::array({call("138", "2014/10/20 13:05:09"), call("138", "2014/10/20 13:05:09")})},
                  {"138 2014/10/20 13:05:09"}},
        MergeCase{"SameCallerSameSecondWrittenDifferently",
                  {json::array({call("138", "2014/01/05 03:04:05")}), json::array({call("138", "2014/1/05 3:04:05")})},
                  {"138 2014/01/05 03:04:05"}},
        MergeCase{"SameCallerOneSecondApart",
                  {json::array({call("138", "2014/10/20 13:05:09"), call("138", "2014/10/20 13:05:10")})},
                  {"138 2014/10/20 13:05:10", "138 2014/10/20 13:05:09"}},
        MergeCase{"TwoCallersSameSecond",
                  {json::array({call("138", "2014/10/20 13:05:09"), call("139", "2014/10/20 13:05:09")})},
                  {"139 2014/10/20 13:05:09", "138 2014/10/20 13:05:09"}},  // equal times: later merged first
        MergeCase{"NewestFirstAcrossDays",
                  {json::array({call("a", "2014/10/19 23:59:59"), call("b", "2014/10/20 13:05:09"),
                                call("c", "2013/12/31 00:00:00")})},
                  {"b 2014/10/20 13:05:09", "a 2014/10/19 23:59:59", "c 2013/12/31 00:00:00"}},
        MergeCase{"EmptyPage", {json::array()}, {}},
        MergeCase{"MissingCallerIsEmptyAndNotTakenForAnotherCall",
                  {json::array({call("138", "2014/10/20 13:05:09"), json{{"CallTime", "2014/10/20 13:05:09"}},
                                json{{"CallTime", "2014/10/20 13:05:09"}}})},
                  {" 2014/10/20 13:05:09", "138 2014/10/20 13:05:09"}},
        MergeCase{"NonTextCallerIsEmpty",
                  {json::array({json{{"MainCall", 13800000001}, {"CallTime", "2014/10/20 13:05:09"}},
                                json{{"MainCall", nullptr}, {"CallTime", "2014/10/20 13:05:09"}}})},
                  {" 2014/10/20 13:05:09"}},
        MergeCase{"UnparsableTimeIsEmptyAndNotTakenForAnotherCall",
                  {json::array({call("138", "2014/10/20 13:05:09"), call("138", "yesterday"),
                                json{{"MainCall", "138"}, {"CallTime", 20141020}}, json{{"MainCall", "138"}}})},
                  {"138 2014/10/20 13:05:09", "138 "}},
        MergeCase{"ItemsThatAreNotObjectsAreSkipped",
                  {json::array({nullptr, "138", 5, json::array({"138"})}), json::object()},
                  {}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST(NivoraCoerData, ACallDeletedByTheUserNeverComesBack) {
  const json page = json::array({call("138", "2014/10/20 13:05:09"), call("139", "2014/10/20 13:06:00")});
  store().InsertMyRecord(page, kOwner);
  EXPECT_TRUE(store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "138",
                                   RecordList::callTimeKey, "2014/10/20 13:05:09"));
  store().InsertMyRecord(page, kOwner);
  EXPECT_EQ(listed(kOwner), QStringList({"139 2014/10/20 13:06:00"}));
  // The tombstone stays in the store.
  const platform::ObjectRef tombstone =
      store().queryASingle(RecordList::entityName, kOwner, RecordList::mainCallKey, QStringLiteral("138"));
  ASSERT_NE(tombstone, nullptr);
  EXPECT_EQ(tombstone->valueForKey(RecordList::deleteAgo), QString("NO"));
  EXPECT_EQ(storedRecordCount(kOwner), 2);
}

TEST(NivoraCoerData, OwnersAreKeptApart) {
  const json page = json::array({call("138", "2014/10/20 13:05:09")});
  store().InsertMyRecord(page, kOwner);
  store().InsertMyRecord(page, kOtherOwner);
  store().deleteEntity(RecordList::entityName, kOtherOwner, RecordList::mainCallKey, "138", RecordList::callTimeKey,
                       "2014/10/20 13:05:09");
  EXPECT_EQ(listed(kOwner), QStringList({"138 2014/10/20 13:05:09"}));
  EXPECT_EQ(listed(kOtherOwner), QStringList());
  EXPECT_EQ(listed(QStringLiteral("13000000000")), QStringList());
}

TEST(NivoraCoerData, ListingOrdersByTheAskedAttributeBothWays) {
  store().InsertMyRecord(json::array({call("b", "2014/10/19 23:59:59"), call("a", "2014/10/20 13:05:09")}), kOwner);
  auto order = [](const QString& key, bool ascend) {
    QStringList callers;
    const auto records = store().searchAllCollectionWithEntity(RecordList::entityName, kOwner, key, ascend);
    for (const auto& record : records.value_or(std::vector<platform::ObjectRef>{}))
      callers << *record->valueForKey(RecordList::mainCallKey);
    return callers;
  };
  EXPECT_EQ(order(RecordList::inserNum, true), QStringList({"b", "a"}));
  EXPECT_EQ(order(RecordList::mainCallKey, true), QStringList({"a", "b"}));
  EXPECT_EQ(order(RecordList::mainCallKey, false), QStringList({"b", "a"}));
  // An attribute the entity does not have is a fetch error: nothing.
  EXPECT_EQ(store().searchAllCollectionWithEntity(RecordList::entityName, kOwner, "noSuchKey", true), std::nullopt);
}

TEST(NivoraCoerData, MarkingARecordThatDoesNotExistChangesNothing) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09")}), kOwner);
  EXPECT_TRUE(store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "138",
                                   RecordList::callTimeKey, "2014/10/20 13:05:10"));
  EXPECT_TRUE(store().deleteEntity(RecordList::entityName, kOtherOwner, RecordList::mainCallKey, "138",
                                   RecordList::callTimeKey, "2014/10/20 13:05:09"));
  EXPECT_EQ(listed(kOwner), QStringList({"138 2014/10/20 13:05:09"}));
}

TEST(NivoraCoerData, ErasingAnOwnersDataRemovesTombstonesSoCallsComeBack) {
  const json page = json::array({call("138", "2014/10/20 13:05:09"), call("139", "2014/10/20 13:06:00")});
  store().InsertMyRecord(page, kOwner);
  store().InsertMyRecord(page, kOtherOwner);
  store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "138", RecordList::callTimeKey,
                       "2014/10/20 13:05:09");

  EXPECT_TRUE(store().deleteEntityAllData(RecordList::entityName, kOwner));
  EXPECT_EQ(storedRecordCount(kOwner), 0);
  EXPECT_EQ(storedRecordCount(kOtherOwner), 2);
  store().InsertMyRecord(page, kOwner);
  EXPECT_EQ(listed(kOwner), QStringList({"139 2014/10/20 13:06:00", "138 2014/10/20 13:05:09"}));
}

TEST(NivoraCoerData, QueryConditionsFollowWhichNamesAndValuesAreGiven) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09"), call("139", "2014/10/20 13:06:00")}), kOwner);
  const QString caller = RecordList::mainCallKey;
  const QString digits = RecordList::inserNum;
  auto found = [](const platform::ObjectRef& record) {
    return record ? *record->valueForKey(RecordList::mainCallKey) : QStringLiteral("<none>");
  };
  EXPECT_EQ(found(store().queryASingle(RecordList::entityName, kOwner, caller, "139", digits, "20141020130600")),
            "139");
  EXPECT_EQ(found(store().queryASingle(RecordList::entityName, kOwner, caller, "139", digits, "20141020130509")),
            "<none>");
  // Without the second value only the first pair counts; without the first value only the owner.
  EXPECT_EQ(found(store().queryASingle(RecordList::entityName, kOwner, caller, "139", digits, std::nullopt)), "139");
  EXPECT_NE(found(store().queryASingle(RecordList::entityName, kOwner, caller, std::nullopt, digits, "x")), "<none>");
  EXPECT_EQ(found(store().queryASingle(RecordList::entityName, kOtherOwner)), "<none>");
  EXPECT_EQ(found(store().queryASingle("NoSuchEntity", kOwner)), "<none>");
}

TEST(NivoraCoerData, ValuesWithQuotesOrQuerySyntaxOnlyEverCompareAsText) {
  const char* hostile = "138' OR '1'='1\" OR \"1\"=\"1 --";
  store().InsertMyRecord(json::array({call(hostile, "2014/10/20 13:05:09"), call("139", "2014/10/20 13:06:00")}),
                         kOwner);
  EXPECT_EQ(listed(kOwner),
            QStringList({"139 2014/10/20 13:06:00", QString::fromUtf8(hostile) + " 2014/10/20 13:05:09"}));
  EXPECT_EQ(listed(kOwner + "' OR '1'='1"), QStringList());
  EXPECT_EQ(listed(kOwner + "\" OR \"1\"=\"1"), QStringList());

  store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "x' OR '1'='1", RecordList::callTimeKey,
                       "2014/10/20 13:06:00' OR '1'='1");
  EXPECT_EQ(listed(kOwner).size(), 2);
  store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, hostile, RecordList::callTimeKey,
                       "2014/10/20 13:05:09");
  EXPECT_EQ(listed(kOwner), QStringList({"139 2014/10/20 13:06:00"}));
}

TEST(NivoraCoerData, EveryOperationLeavesItsChangesOnDisk) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09")}), kOwner);
  EXPECT_EQ(storedRecordCount(kOwner), 1);
  EXPECT_FALSE(PersistentStoreStack::shared().managedObjectContext()->hasChanges());
  store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "138", RecordList::callTimeKey,
                       "2014/10/20 13:05:09");
  EXPECT_FALSE(PersistentStoreStack::shared().managedObjectContext()->hasChanges());

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(storeFile().toUtf8().constData(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT deleteAgo FROM RecordList", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))), "NO");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST(NivoraCoerData, AFailedSaveYieldsNoListingAndNoErasure) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09")}), kOwner);
  runElsewhere(
      "CREATE TRIGGER refuseInsert BEFORE INSERT ON RecordList BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
      "CREATE TRIGGER refuseDelete BEFORE DELETE ON RecordList BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  platform::ObjectContext* context = PersistentStoreStack::shared().managedObjectContext();
  context->insertNewObjectForEntityForName(RecordList::entityName)->setValue(kOwner, RecordList::userPhoneNum);

  EXPECT_EQ(store().searchAllCollectionWithEntity(RecordList::entityName, kOwner, RecordList::inserNum, false),
            std::nullopt);
  EXPECT_FALSE(store().deleteEntityAllData(RecordList::entityName, kOwner));
  EXPECT_EQ(storedRecordCount(kOwner), 1);
}

TEST(NivoraCoerData, AFailedSaveInTheMergeIsReportedAndStoresNothingOfThePage) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09")}), kOwner);
  runElsewhere(
      "CREATE TRIGGER refuse BEFORE INSERT ON RecordList WHEN NEW.mainCallKey = '141' "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  const json page = json::array(
      {call("139", "2014/10/20 13:06:00"), call("140", "2014/10/20 13:07:00"), call("141", "2014/10/20 13:08:00")});
  EXPECT_FALSE(store().InsertMyRecord(page, kOwner));
  ASSERT_TRUE(PersistentStoreStack::shared().lastFailure().has_value());
  EXPECT_TRUE(PersistentStoreStack::shared().lastFailure()->localizedFailureReason.contains("disk full"));
  EXPECT_FALSE(PersistentStoreStack::shared().managedObjectContext()->hasChanges());
  EXPECT_EQ(storedRecordCount(kOwner), 1);
  // Once the store takes writes again, the same page is stored whole.
  runElsewhere("DROP TRIGGER refuse");
  EXPECT_TRUE(store().InsertMyRecord(page, kOwner));
  EXPECT_EQ(storedRecordCount(kOwner), 4);
}

TEST(NivoraCoerData, ALookUpThatFailsStoresNothingRatherThanDuplicates) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09")}), kOwner);
  ASSERT_EQ(storedRecordCount(kOwner), 1);
  // The table the look-up reads is gone from under the store.
  runElsewhere("ALTER TABLE RecordList RENAME TO RecordListGone");
  EXPECT_FALSE(store().InsertMyRecord(json::array({call("139", "2014/10/20 13:06:00")}), kOwner));
  EXPECT_FALSE(PersistentStoreStack::shared().managedObjectContext()->hasChanges());
  EXPECT_EQ(store().searchAllCollectionWithEntity(RecordList::entityName, kOwner, RecordList::inserNum, false),
            std::nullopt);
}

// What a merge reports as new is what a later listing gains: not a stored call, not a
// deleted one, and nothing at all when the page could not be stored.
TEST(NivoraCoerData, AMergeReportsOnlyTheCallsItStoredForTheFirstTime) {
  using Merged = std::vector<NivoraCoerData::MergedCall>;
  const auto callers = [](const Merged& merged) {
    QStringList out;
    for (const NivoraCoerData::MergedCall& call : merged) out << call.caller + " " + call.callTime;
    return out;
  };
  Merged merged;
  ASSERT_TRUE(store().InsertMyRecord(
      json::array({call("138", "2014/10/20 13:05:09"), call("139", "2014/10/20 13:06:00")}), kOwner, &merged));
  EXPECT_EQ(callers(merged), QStringList({"138 2014/10/20 13:05:09", "139 2014/10/20 13:06:00"}));
  ASSERT_TRUE(store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "138",
                                   RecordList::callTimeKey, "2014/10/20 13:05:09"));
  const json page = json::array({call("138", "2014/10/20 13:05:09"), call("139", "2014/10/20 13:06:00"),
                                 call("140", "2014/1/05 3:04:05"), call("140", "2014/01/05 03:04:05")});
  ASSERT_TRUE(store().InsertMyRecord(page, kOwner, &merged));
  EXPECT_EQ(callers(merged), QStringList({"140 2014/01/05 03:04:05"}));
  runElsewhere("CREATE TRIGGER refuse BEFORE INSERT ON RecordList BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  EXPECT_FALSE(store().InsertMyRecord(json::array({call("141", "2014/10/20 13:08:00")}), kOwner, &merged));
  EXPECT_TRUE(merged.empty());
}

TEST(NivoraCoerData, AFailedDeletionIsReportedAndTheRecordStaysLive) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09")}), kOwner);
  runElsewhere("CREATE TRIGGER refuse BEFORE UPDATE ON RecordList BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  EXPECT_FALSE(store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "138",
                                    RecordList::callTimeKey, "2014/10/20 13:05:09"));
  EXPECT_EQ(listed(kOwner), QStringList({"138 2014/10/20 13:05:09"}));
  EXPECT_FALSE(PersistentStoreStack::shared().managedObjectContext()->hasChanges());
}

// A caller is a phone number and a call time "yyyy/MM/dd HH:mm:ss": an item with a longer
// one is refused, and the rest of its page is stored.
struct BoundCase {
  const char* name;
  QString caller;
  QString time;
  bool stored;
};

void PrintTo(const BoundCase& c, std::ostream* out) { *out << c.name; }

class NivoraCoerDataBounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(NivoraCoerDataBounds, RefusesAbsurdlyLongCallersAndTimesAndStoresTheRest) {
  const BoundCase& c = GetParam();
  const json page = json::array({call("13800000001", "2014/10/20 13:05:09"),
                                 json{{"MainCall", c.caller.toStdString()}, {"CallTime", c.time.toStdString()}},
                                 call("13800000002", "2014/10/20 13:06:00")});
  EXPECT_TRUE(store().InsertMyRecord(page, kOwner));
  EXPECT_EQ(storedRecordCount(kOwner), c.stored ? 3 : 2);
  EXPECT_EQ(listed(kOwner).size(), c.stored ? 3 : 2);
}

const QString kLongestNumber = QString(NivoraCoerData::kLongestCaller, u'1');
const QString kPaddedTime =
    QStringLiteral("2014/10/20 13:07:00") + QString(NivoraCoerData::kLongestCallTime - 19, u' ');

INSTANTIATE_TEST_SUITE_P(Cases, NivoraCoerDataBounds,
                         ::testing::Values(BoundCase{"CallerAtTheBound", kLongestNumber, "2014/10/20 13:07:00", true},
                                           BoundCase{"CallerOneOver", kLongestNumber + u'1', "2014/10/20 13:07:00",
                                                     false},
                                           BoundCase{"CallerOfFiveMillionCharacters", QString(5'000'000, u'9'),
                                                     "2014/10/20 13:07:00", false},
                                           BoundCase{"TimeAtTheBound", "13800000003", kPaddedTime, true},
                                           BoundCase{"TimeOneOver", "13800000003", kPaddedTime + u' ', false}),
                         [](const ::testing::TestParamInfo<BoundCase>& info) { return info.param.name; });

namespace {

QStringList callersOf(const std::optional<platform::FetchedObjects>& records) {
  QStringList callers;
  for (const platform::ObjectRef& record : records.value_or(std::vector<platform::ObjectRef>{}))
    callers << record->valueForKey(RecordList::mainCallKey).value_or("<absent>");
  return callers;
}

}  // namespace

// What a search reads: each live caller of the owner once, then the calls of the callers
// it chose, newest first; callers with quotes, brackets or backslashes are only ever text.
TEST(NivoraCoerData, ListsLiveCallersOnceAndTheCallsOfChosenCallers) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09"), call("\"]\\'", "2014/10/20 13:06:00"),
                                      call("138", "2014/10/20 14:00:00"), call("139", "2014/10/20 15:00:00"),
                                      call("140", "2014/10/20 16:00:00")}),
                         kOwner);
  store().InsertMyRecord(json::array({call("141", "2014/10/20 13:05:09")}), kOtherOwner);
  store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "140", RecordList::callTimeKey,
                       "2014/10/20 16:00:00");
  const std::shared_ptr<const NivoraCoerData::LiveCalls> live = store().liveCallsByCaller(kOwner);
  ASSERT_NE(live, nullptr);
  QStringList callers = live->callers;
  callers.sort();
  EXPECT_EQ(callers, QStringList({"\"]\\'", "138", "139"}));

  const auto chosen = [&live](const QStringList& some) {
    return callersOf(
        store().recordsWithIDs(live->callsOf([&](const QString& caller) { return some.contains(caller); })));
  };
  EXPECT_EQ(chosen({"138", "\"]\\'", "140", "141"}), QStringList({"138", "\"]\\'", "138"}));
  EXPECT_EQ(chosen({"[\"138\"]"}), QStringList());
  EXPECT_EQ(chosen({}), QStringList());

  const auto calls = store().liveCallSummaries(kOwner, QStringList{"138"});
  ASSERT_TRUE(calls.has_value());
  ASSERT_EQ(calls->size(), 2u);
  EXPECT_EQ((*calls)[0].sortKey, "20141020140000");
  EXPECT_EQ((*calls)[1].sortKey, "20141020130509");
  std::vector<qint64> ids = {(*calls)[1].objectID, (*calls)[0].objectID};
  const auto records = store().recordsWithIDs(ids);
  ASSERT_TRUE(records.has_value());
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0]->valueForKey(RecordList::callTimeKey), QString("2014/10/20 13:05:09"));
  EXPECT_EQ((*records)[1]->valueForKey(RecordList::callTimeKey), QString("2014/10/20 14:00:00"));
}

// A search reads the live calls once while the store stays as it was, and again after any
// change: one of this program's, or a commit of another program; a record without a
// caller is never chosen by one.
TEST(NivoraCoerData, ReadsTheLiveCallsAgainOnlyAfterTheStoreChanged) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09"), call("139", "2014/10/20 14:00:00")}), kOwner);
  const auto callersOfLive = [] {
    const auto live = store().liveCallsByCaller(kOwner);
    return live ? callersOf(store().recordsWithIDs(live->callsOf([](const QString&) { return true; })))
                : QStringList{"<failed>"};
  };
  const auto first = store().liveCallsByCaller(kOwner);
  EXPECT_EQ(store().liveCallsByCaller(kOwner), first);
  EXPECT_EQ(callersOfLive(), QStringList({"139", "138"}));

  store().InsertMyRecord(json::array({call("140", "2014/10/20 15:00:00")}), kOwner);
  EXPECT_EQ(callersOfLive(), QStringList({"140", "139", "138"}));
  store().deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, "139", RecordList::callTimeKey,
                       "2014/10/20 14:00:00");
  EXPECT_EQ(callersOfLive(), QStringList({"140", "138"}));
  runElsewhere("UPDATE RecordList SET deleteAgo = 'NO' WHERE mainCallKey = '140'");
  EXPECT_EQ(callersOfLive(), QStringList({"138"}));
  runElsewhere(
      "INSERT INTO RecordList (mainCallKey, callTimeKey, inserNum, userPhoneNum, deleteAgo) "
      "VALUES (NULL, '2014/10/20 16:00:00', '20141020160000', '13912345678', 'YES')");
  const auto live = store().liveCallsByCaller(kOwner);
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->callers, QStringList({"138", ""}));
  EXPECT_EQ(live->callsOf([](const QString&) { return true; }).size(), 1u);
  EXPECT_EQ(callersOfLive(), QStringList({"138"}));
}

// A grouped row's deletion: every call a tombstone, none of them brought back by a merge;
// a record of another owner is left alone.
TEST(NivoraCoerData, DeletingSeveralRecordsLeavesTombstonesThatNoMergeRevives) {
  const json page = json::array(
      {call("138", "2014/10/20 13:05:09"), call("138", "2014/10/20 14:00:00"), call("139", "2014/10/20 15:00:00")});
  store().InsertMyRecord(page, kOwner);
  store().InsertMyRecord(page, kOtherOwner);
  const auto calls = store().liveCallSummaries(kOwner, QStringList{"138"});
  ASSERT_TRUE(calls.has_value());
  std::vector<qint64> ids;
  for (const auto& c : *calls) ids.push_back(c.objectID);
  std::vector<platform::ObjectRef> records = store().recordsWithIDs(ids)->objects();
  records.push_back(
      store().queryASingle(RecordList::entityName, kOtherOwner, RecordList::mainCallKey, QStringLiteral("139")));
  EXPECT_TRUE(store().deleteRecords(kOwner, records));
  store().InsertMyRecord(page, kOwner);
  EXPECT_EQ(listed(kOwner), QStringList({"139 2014/10/20 15:00:00"}));
  EXPECT_EQ(storedRecordCount(kOwner), 3);
  EXPECT_EQ(listed(kOtherOwner).size(), 3);
}

TEST(NivoraCoerData, AFailedDeletionOfSeveralRecordsKeepsThemAllLive) {
  store().InsertMyRecord(json::array({call("138", "2014/10/20 13:05:09"), call("138", "2014/10/20 14:00:00")}), kOwner);
  const auto calls = store().liveCallSummaries(kOwner);
  ASSERT_TRUE(calls.has_value());
  std::vector<qint64> ids;
  for (const auto& c : *calls) ids.push_back(c.objectID);
  const std::vector<platform::ObjectRef> records = store().recordsWithIDs(ids)->objects();
  // The second update is refused: the first must not stay.
  runElsewhere(
      "CREATE TRIGGER refuse BEFORE UPDATE ON RecordList WHEN old.callTimeKey = '2014/10/20 13:05:09'"
      " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  EXPECT_FALSE(store().deleteRecords(kOwner, records));
  EXPECT_EQ(listed(kOwner), QStringList({"138 2014/10/20 14:00:00", "138 2014/10/20 13:05:09"}));
  EXPECT_FALSE(PersistentStoreStack::shared().managedObjectContext()->hasChanges());
}
