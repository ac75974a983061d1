// Which alert each store condition and failure gives: the cause is read from SQLite's code
// or stated by the store, also when it is wrapped in the opening error.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "records/PersistentStoreStack.h"
#include "records/screens/StoreAlertText.h"
#include "support/QtPrinters.h"

namespace {

platform::ObjectStoreError sqliteError(int code, platform::ObjectStoreErrorCode kind = platform::ObjectStoreSqlFailed) {
  platform::ObjectStoreError error = platform::makeObjectStoreError(kind, QStringLiteral("refused"));
  error.setSqliteCode(code);
  return error;
}

// A cause the store finds itself, without SQLite refusing anything (a store opened only
// for reading).
platform::ObjectStoreError statedError(platform::ObjectStoreError::Cause cause) {
  platform::ObjectStoreError error = platform::makeObjectStoreError(platform::ObjectStoreSqlFailed, "stated");
  error.ownCause = cause;
  return error;
}

struct ConditionCase {
  const char* name;
  StoreCondition condition;
  const char* title;
  const char* messagePart;
};

void PrintTo(const ConditionCase& c, std::ostream* out) { *out << c.name; }

class StoreConditionAlert : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(StoreConditionAlert, SaysWhatIsWrongAndWhatTheAppDid) {
  const std::optional<StoreAlertText> text = storeConditionAlert(GetParam().condition);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->title, QString::fromUtf8(GetParam().title));
  const QString shown = QString(text->message).remove(QChar(0x200B));  // a break opportunity, not text
  EXPECT_TRUE(shown.contains(QString::fromUtf8(GetParam().messagePart))) << shown.toStdString();
}

const QString kAside = QStringLiteral("/home/u/Documents/Nivora.sqlite.damaged-20141020-120000");

INSTANTIATE_TEST_SUITE_P(
    Conditions, StoreConditionAlert,
    ::testing::Values(
        ConditionCase{
            "Damaged",
            {StoreCondition::State::SetAside, kAside, 39, sqliteError(SQLITE_CORRUPT, platform::ObjectStoreDamaged)},
            "来电记录已损坏",
            "原文件已另存为“Nivora.sqlite.damaged-20141020-"
            "120000”，应用已新建记录文件，新的来电提醒会照常保存。能读出的39条记录已找回。"},
        ConditionCase{
            "NotADatabase",
            {StoreCondition::State::SetAside, kAside, 0, sqliteError(SQLITE_NOTADB, platform::ObjectStoreCannotOpen)},
            "来电记录已损坏",
            "保存来电记录的文件已损坏。"},
        ConditionCase{"SomethingElsesFile",
                      {StoreCondition::State::SetAside, kAside, 0,
                       platform::makeObjectStoreError(platform::ObjectStoreUnrecognised, QStringLiteral("not ours"))},
                      "来电记录无法读取",
                      "不是本应用能读取的格式"},
        ConditionCase{"FullDisk",
                      {StoreCondition::State::ReadOnly, {}, 0, sqliteError(SQLITE_FULL)},
                      "存储空间已满",
                      "已保存的记录仍可查看。"},
        ConditionCase{"WriteProtected",
                      {StoreCondition::State::ReadOnly, {}, 0, sqliteError(SQLITE_CANTOPEN)},
                      "无法保存来电提醒",
                      "文件夹是只读的"},
        ConditionCase{
            "StatedWriteProtected",
            {StoreCondition::State::ReadOnly, {}, 0, statedError(platform::ObjectStoreError::Cause::WriteProtected)},
            "无法保存来电提醒",
            "文件夹是只读的"},
        ConditionCase{"NothingOpensOnAFullDisk",
                      {StoreCondition::State::Unavailable, {}, 0, sqliteError(SQLITE_FULL)},
                      "无法打开来电记录",
                      "存储空间已满"}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return info.param.name; });

TEST(StoreAlertText, ASoundStoreNeedsNoAlert) { EXPECT_EQ(storeConditionAlert(StoreCondition{}), std::nullopt); }

TEST(StoreAlertText, FailuresSayWhichOperationFailedAndWhy) {
  platform::ObjectStoreError wrapped = platform::makeObjectStoreError(platform::ObjectStoreSqlFailed, "outer");
  wrapped.underlyingError = std::make_shared<const platform::ObjectStoreError>(sqliteError(SQLITE_FULL | (1 << 8)));
  EXPECT_EQ(storeFailureAlert(StoreOperation::Saving, wrapped).title, "存储空间已满");
  wrapped.underlyingError =
      std::make_shared<const platform::ObjectStoreError>(statedError(platform::ObjectStoreError::Cause::DiskFull));
  EXPECT_EQ(storeFailureAlert(StoreOperation::Saving, wrapped).title, "存储空间已满");
  EXPECT_EQ(storeFailureAlert(StoreOperation::Deleting, sqliteError(SQLITE_READONLY)).title, "删除失败");
  EXPECT_TRUE(storeFailureAlert(StoreOperation::Deleting, sqliteError(SQLITE_READONLY)).message.contains("只读"));
  EXPECT_EQ(storeFailureAlert(StoreOperation::Saving, sqliteError(SQLITE_CORRUPT)).title, "来电记录读取失败");
  EXPECT_EQ(storeFailureAlert(StoreOperation::Reading, sqliteError(SQLITE_ERROR)).title, "来电记录读取失败");
}

}  // namespace
