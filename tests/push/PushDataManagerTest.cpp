// The ledger of shown push messages on a real SQLite file in the test's installation home.
#include "push/PushDataManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <thread>
#include <vector>

#include "platform/testing/ManualClock.h"
#include "support/QtPrinters.h"
#include "support/SqlElsewhere.h"
#include "support/TestHome.h"

namespace {

ZZAppPushMessage shown(const QString& msgId, const QString& appId) {
  ZZAppPushMessage message;
  message.msgID = msgId;
  message.appID = appId;
  return message;
}

QList<PushLedgerRow> rows() {
  QString problem;
  const std::optional<QList<PushLedgerRow>> all = PushDataManager::allRows(&problem);
  EXPECT_TRUE(all) << problem.toStdString();
  return all.value_or(QList<PushLedgerRow>());
}

QStringList messageIds() {
  QStringList ids;
  for (const PushLedgerRow& row : rows()) ids << row.msgId;
  return ids;
}

TEST(PushDataManagerTest, FirstOpenCreatesAnEmptyLedger) {
  PushDataManager ledger;
  ASSERT_FALSE(QFileInfo::exists(PushDataManager::databasePath()));
  EXPECT_TRUE(ledger.open());
  EXPECT_TRUE(QFileInfo::exists(PushDataManager::databasePath()));
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_TRUE(ledger.open());
}

// Ids reach SQLite only as values: quotes and SQL in an id are stored and found as text.
class LedgerTextIdTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LedgerTextIdTest, IsStoredAndFoundAsText) {
  const QString id = QString::fromUtf8(GetParam());
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  ledger.saveToMessageData(shown(QStringLiteral("plain"), QStringLiteral("1000500001")));
  ledger.saveToMessageData(shown(id, QStringLiteral("1000500002")));

  EXPECT_TRUE(ledger.isExistRow(id));
  EXPECT_TRUE(ledger.isExistRowWithAppid(QStringLiteral("1000500002"), id));
  EXPECT_FALSE(ledger.isExistRowWithAppid(QStringLiteral("1000500001"), id));
  EXPECT_TRUE(ledger.isExistRow(QStringLiteral("plain")));
  EXPECT_FALSE(ledger.isExistRow(id + u'x'));
  EXPECT_EQ(messageIds(), QStringList({QStringLiteral("plain"), id}));
}

INSTANTIATE_TEST_SUITE_P(Ids, LedgerTextIdTest,
                         ::testing::Values("a\"b", "\"); DELETE FROM PUSHLIST; --", "1' OR '1'='1",
                                           "x\" OR 1=1 OR MSGID=\"", "消息 7", "42"));

TEST(PushDataManagerTest, ApplicationIdsAreFoundOnTheirOwn) {
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  ledger.saveToMessageData(shown(QStringLiteral("7"), QStringLiteral("0")));
  EXPECT_TRUE(ledger.isExistRowByAppid(QStringLiteral("0")));
  EXPECT_FALSE(ledger.isExistRowByAppid(QStringLiteral("7")));
  EXPECT_FALSE(ledger.isExistRowWithAppid(QStringLiteral("1000500001"), QStringLiteral("7")));
}

TEST(PushDataManagerTest, RemoveAllMessageForgetsEveryRow) {
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  ledger.saveToMessageData(shown(QStringLiteral("7"), QStringLiteral("1000500001")));
  ledger.removeAllMessage();
  EXPECT_FALSE(ledger.isExistRow(QStringLiteral("7")));
  EXPECT_FALSE(ledger.isExistRowByAppid(QStringLiteral("1000500001")));
  EXPECT_FALSE(ledger.isExistRowWithAppid(QStringLiteral("1000500001"), QStringLiteral("7")));
  EXPECT_TRUE(rows().isEmpty());
}

// 2026-06-16 + 180 days is 2026-12-13: a purge on that day forgets the rows of 06-16 and
// keeps those of 06-17, whatever the hour.
TEST(PushDataManagerTest, PurgeForgetsRowsOfTheCutOffDayAndKeepsTheNextDay) {
  platform::ManualClock& clock = testing_support::startManualClock(QDateTime(QDate(2026, 6, 16), QTime(23, 59, 0)));
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  ledger.saveToMessageData(shown(QStringLiteral("old"), QStringLiteral("1")));
  clock.advance(60);  // 2026-06-17 00:00 local
  ledger.saveToMessageData(shown(QStringLiteral("kept"), QStringLiteral("2")));
  EXPECT_EQ(rows().first().createTime, QStringLiteral("2026-06-16"));
  EXPECT_EQ(rows().last().createTime, QStringLiteral("2026-06-17"));

  clock.advance(179 * 86400.0 + 1);  // 2026-12-13 00:00:01 local
  ledger.cleanUpData();
  EXPECT_EQ(messageIds(), QStringList({QStringLiteral("kept")}));
  testing_support::stopManualClock();
}

// A file that exists without the table (an interrupted first run, a file from elsewhere)
// gets the table at the next open instead of failing every statement for ever.
TEST(PushDataManagerTest, OpenCreatesTheTableInAnExistingFileWithoutIt) {
  QDir().mkpath(QFileInfo(PushDataManager::databasePath()).path());
  runElsewhere(PushDataManager::databasePath(), "CREATE TABLE other(x TEXT)");
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  ledger.saveToMessageData(shown(QStringLiteral("7"), QStringLiteral("1000500001")));
  EXPECT_TRUE(ledger.isExistRow(QStringLiteral("7")));
}

TEST(PushDataManagerTest, TableDroppedWhileRunningIsCreatedAgainAtTheNextOpen) {
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  runElsewhere(PushDataManager::databasePath(), "DROP TABLE PUSHLIST");
  ASSERT_TRUE(ledger.open());
  ledger.saveToMessageData(shown(QStringLiteral("7"), QStringLiteral("1000500001")));
  EXPECT_TRUE(ledger.isExistRow(QStringLiteral("7")));
}

// A ledger that cannot be opened (here a folder where the file belongs, or a file that is
// not a database) finds nothing, keeps nothing, and says so to the tool.
class UnusableLedgerTest : public ::testing::TestWithParam<bool> {};

TEST_P(UnusableLedgerTest, AnswersNoAndKeepsNothing) {
  const QString path = PushDataManager::databasePath();
  QDir().mkpath(QFileInfo(path).path());
  if (GetParam()) {
    ASSERT_TRUE(QDir().mkpath(path));
  } else {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  PushDataManager ledger;
  EXPECT_FALSE(ledger.open());
  ledger.saveToMessageData(shown(QStringLiteral("7"), QStringLiteral("1000500001")));
  ledger.cleanUpData();
  ledger.removeAllMessage();
  EXPECT_FALSE(ledger.isExistRow(QStringLiteral("7")));
  EXPECT_FALSE(ledger.isExistRowByAppid(QStringLiteral("1000500001")));
  QString problem;
  EXPECT_FALSE(PushDataManager::allRows(&problem));
  EXPECT_FALSE(problem.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableLedgerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Folder" : "NotADatabase"; });

// The fetch thread, the main thread and the icon queue write at once; none loses a row.
TEST(PushDataManagerTest, ConcurrentWritersLoseNoSave) {
  constexpr int kThreads = 4;
  constexpr int kSavesEach = 40;
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([&ledger, t] {
      for (int i = 0; i < kSavesEach; ++i)
        ledger.saveToMessageData(shown(QStringLiteral("%1-%2").arg(t).arg(i), QString::number(t)));
    });
  for (std::thread& writer : writers) writer.join();
  const QStringList ids = messageIds();
  EXPECT_EQ(ids.size(), kThreads * kSavesEach);
  EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), kThreads * kSavesEach);
}

TEST(PushDataManagerTest, NoLedgerFileListsNoRowsAndCreatesNone) {
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(PushDataManager::databasePath()));
}

}  // namespace
