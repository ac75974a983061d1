// nivora-tool push ledger, run as a program on the push ledger of an installation.
#include <gtest/gtest.h>

#include <QDir>

#include "platform/testing/ManualClock.h"
#include "push/PushDataManager.h"
#include "support/TestHome.h"
#include "tools/ToolRun.h"

namespace {

using tools_test::ToolRun;

ToolRun runTool(const QStringList& arguments) {
  return tools_test::runTool(arguments, testing_support::testHome() + QStringLiteral("/device"));
}

void recordShown(const QString& msgId, const QString& appId) {
  ZZAppPushMessage message;
  message.msgID = msgId;
  message.appID = appId;
  PushDataManager ledger;
  ASSERT_TRUE(ledger.open());
  ledger.saveToMessageData(message);
}

TEST(PushLedgerCommand, ListsTheShownMessagesOldestFirst) {
  testing_support::startManualClock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
  recordShown(QStringLiteral("301"), QStringLiteral("1000500002"));
  testing_support::manualClock().advance(86400);
  recordShown(QStringLiteral("a\"b\tc\nd"), QStringLiteral("0"));
  testing_support::stopManualClock();

  const ToolRun run = runTool({"push", "ledger"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("ID\tMSGID\tCREATETIME\tAPPID\n"
                                "1\t301\t2026-12-13\t1000500002\n"
                                "2\ta\"b\\tc\\nd\t2026-12-14\t0\n"));
}

TEST(PushLedgerCommand, ReadsAnotherInstallationsHome) {
  recordShown(QStringLiteral("301"), QStringLiteral("1000500002"));
  const QString other = testing_support::testHome() + QStringLiteral("/other");
  QDir().mkpath(other);
  const ToolRun run = runTool({"push", "ledger", "--home", other});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QByteArray("ID\tMSGID\tCREATETIME\tAPPID\n"));
  EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("/Documents/dataBaseNew.sqlite")));
}

TEST(PushLedgerCommand, AnUnreadableLedgerIsAClearFailure) {
  ASSERT_TRUE(QDir().mkpath(PushDataManager::databasePath()));
  const ToolRun run = runTool({"push", "ledger"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, QByteArray());
  EXPECT_TRUE(run.err.contains("cannot read the push ledger")) << run.err.toStdString();
}

}  // namespace
