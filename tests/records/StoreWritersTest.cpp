// Other writers of the record store: a second program merging the same pages at the same
// time, and a merging program killed at any moment. Each writer is a child process of the
// test with a connection of its own, as nivora-tool or a second app instance would be.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QHash>
#include <QSet>
#include <functional>
#include <random>

#include "platform/env/Paths.h"
#include "records/NivoraCoerData.h"
#include "records/RecordList.h"
#include "support/QtPrinters.h"

namespace {

using nlohmann::json;

const QString kOwner = QStringLiteral("13912345678");

// Page k: calls from callers 10k .. 10k+19, one per caller, so each page repeats half of
// the page before. Call n is caller "1380000nnnn" at n seconds past 10:00.
QString callerOf(int n) { return QStringLiteral("1380000%1").arg(n, 4, 10, QLatin1Char('0')); }
QString timeOf(int n) {
  return QStringLiteral("2014/10/20 10:%1:%2")
      .arg(n / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(n % 60, 2, 10, QLatin1Char('0'));
}
constexpr int kCallsPerPage = 20;
constexpr int kPageStep = 10;
json page(int k) {
  json items = json::array();
  for (int n = k * kPageStep; n < k * kPageStep + kCallsPerPage; ++n)
    items.push_back({{"MainCall", callerOf(n).toStdString()}, {"CallTime", timeOf(n).toStdString()}});
  return items;
}

QString storeFile() { return QDir(platform::Paths::documentsDirectory()).filePath(QStringLiteral("Nivora.sqlite")); }

// What is on disk, read through a connection of its own once the writers are gone.
struct StoreContents {
  QString integrity;
  int duplicates = 0;                  // (owner, caller, digits) stored more than once
  QHash<QString, QString> flagByCall;  // caller -> deleteAgo
};

StoreContents readStore() {
  StoreContents contents;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(storeFile().toUtf8().constData(), &db), SQLITE_OK);
  auto each = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
    sqlite3_finalize(statement);
  };
  auto text = [](sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
  };
  each("PRAGMA integrity_check", [&](sqlite3_stmt* s) { contents.integrity += text(s, 0); });
  each(
      "SELECT count(*) FROM (SELECT 1 FROM RecordList GROUP BY userPhoneNum, mainCallKey, inserNum HAVING count(*) > "
      "1)",
      [&](sqlite3_stmt* s) { contents.duplicates = sqlite3_column_int(s, 0); });
  each("SELECT mainCallKey, deleteAgo FROM RecordList",
       [&](sqlite3_stmt* s) { contents.flagByCall.insert(text(s, 0), text(s, 1)); });
  sqlite3_close(db);
  return contents;
}

// Runs `work` in a child process with a store stack of its own; the child ends with it.
// REQUIRES: the parent has not opened the store (a child must not share its connection).
template <typename Work>
pid_t inChild(Work work) {
  const pid_t pid = fork();
  if (pid == 0) _exit(work() ? 0 : 1);
  return pid;
}

int exitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

TEST(StoreWriters, TwoProgramsMergingTheSamePagesAtOnceStoreEachCallOnce) {
  constexpr int kPages = 60;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  std::vector<pid_t> writers;
  for (int i = 0; i < 2; ++i) {
    writers.push_back(inChild([&] {
      char go = 0;
      if (read(start[0], &go, 1) != 1) return false;
      for (int k = 0; k < kPages; ++k)
        if (!NivoraCoerData::sharedCoerData().InsertMyRecord(page(k), kOwner)) return false;
      return true;
    }));
  }
  // Both are waiting: let them go together.
  ASSERT_EQ(write(start[1], "gg", 2), 2);
  for (pid_t writer : writers) EXPECT_EQ(exitStatus(writer), 0);
  close(start[0]);
  close(start[1]);

  const StoreContents contents = readStore();
  EXPECT_EQ(contents.integrity, "ok");
  EXPECT_EQ(contents.duplicates, 0);
  EXPECT_EQ(contents.flagByCall.size(), (kPages - 1) * kPageStep + kCallsPerPage);
}

// A child merges page after page and deletes the first call of every even page, telling
// the parent (through a pipe) each page and deletion once it has returned; it is killed at
// a random moment after its first page. Every round starts again from the first page, so deleted calls come
// again. Whatever the moment, the store stays sound and keeps what was acknowledged.
TEST(StoreWriters, AProgramKilledWhileMergingLeavesTheStoreSoundAndComplete) {
  constexpr int kRounds = 20;
  std::mt19937 random(20141020);
  QSet<int> mergedPages;
  QSet<int> deletedCalls;
  for (int round = 0; round < kRounds; ++round) {
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t writer = inChild([&] {
      close(acks[0]);
      NivoraCoerData& store = NivoraCoerData::sharedCoerData();
      for (int k = 0; k < 400; ++k) {
        if (!store.InsertMyRecord(page(k), kOwner)) return false;
        int ack = k;  // page k merged
        if (write(acks[1], &ack, sizeof ack) != sizeof ack) return false;
        if (k % 2 != 0) continue;
        const int n = k * kPageStep;
        if (!store.deleteEntity(RecordList::entityName, kOwner, RecordList::mainCallKey, callerOf(n),
                                RecordList::callTimeKey, timeOf(n)))
          return false;
        ack = -1 - n;  // call n deleted
        if (write(acks[1], &ack, sizeof ack) != sizeof ack) return false;
      }
      return true;
    });
    close(acks[1]);
    // Once the writer is under way (its start-up is no moment of interest), at random.
    int ack = 0;
    ASSERT_EQ(read(acks[0], &ack, sizeof ack), ssize_t(sizeof ack))
        << "round " << round << ": the writer stored nothing";
    mergedPages.insert(ack);
    usleep(std::uniform_int_distribution<useconds_t>(0, 40'000)(random));
    kill(writer, SIGKILL);
    const int status = exitStatus(writer);
    EXPECT_TRUE(status == -SIGKILL || status == 0) << "round " << round << ": the writer ended with " << status;
    while (read(acks[0], &ack, sizeof ack) == sizeof ack)
      (ack >= 0 ? mergedPages : deletedCalls).insert(ack >= 0 ? ack : -1 - ack);
    close(acks[0]);

    const StoreContents contents = readStore();
    ASSERT_EQ(contents.integrity, "ok") << "round " << round;
    ASSERT_EQ(contents.duplicates, 0) << "round " << round;
    for (int k : mergedPages)
      for (int n = k * kPageStep; n < k * kPageStep + kCallsPerPage; ++n)
        ASSERT_TRUE(contents.flagByCall.contains(callerOf(n))) << "round " << round << ": call " << n << " lost";
    for (int n : deletedCalls)
      ASSERT_EQ(contents.flagByCall.value(callerOf(n)), "NO")
          << "round " << round << ": deletion of call " << n << " undone";
  }
  EXPECT_FALSE(mergedPages.isEmpty());
  EXPECT_FALSE(deletedCalls.isEmpty());
}
