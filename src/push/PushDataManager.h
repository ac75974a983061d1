#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

#include "ZZAppPushMessage.h"

namespace platform {
class SqliteDatabase;
}

// One row of the ledger, as support reads it.
struct PushLedgerRow {
  qint64 id = 0;
  QString msgId;
  QString createTime;  // local date "yyyy-MM-dd" of the showing
  QString appId;
};

// The message ids and the application ids of every row, as the selection consults them.
struct PushLedgerIds {
  QSet<QString> msgIds;
  QSet<QString> appIds;
};

// The ledger of shown push messages: "dataBaseNew.sqlite" in the documents directory, one
// table PUSHLIST of (message id, local date, application id) texts. A message is shown at
// most once, an application promoted at most once, until the purge forgets rows older than
// 180 days.
//
// Failures never reach the caller beyond the answers: a ledger that cannot be opened finds
// no row and keeps nothing, and the failure is logged.
//
// Safe from any thread: every query operation opens a connection of its own for its one
// statement, and a writer that meets another's lock waits (busy time-out) instead of
// losing its row.
class PushDataManager {
 public:
  PushDataManager();
  ~PushDataManager();
  PushDataManager(const PushDataManager&) = delete;
  PushDataManager& operator=(const PushDataManager&) = delete;

  static QString databasePath();

  // Prepares the database: creates the file, and the table whenever it is missing (also
  // in a file that exists without it). False when the ledger cannot be used.
  bool open();
  // Forgets the rows written 180 days ago (by local date) or earlier.
  void cleanUpData();
  void removeAllMessage();
  bool isExistRow(const QString& msgId);
  bool isExistRowByAppid(const QString& appId);
  bool isExistRowWithAppid(const QString& appId, const QString& andByMsgID);
  // Every id the ledger holds, read in one statement: the selection asks about each
  // element of an answer, which may hold hundreds of thousands. Nothing is known when the
  // ledger cannot be read.
  PushLedgerIds shownIds();
  // Writes (msgID, today's local date, appID) of the message.
  void saveToMessageData(const ZZAppPushMessage& message);

  // Every row in id order; nothing, with *problem set, when the ledger cannot be read.
  // An installation without a ledger file has no rows (and gets no file).
  static std::optional<QList<PushLedgerRow>> allRows(QString* problem);

 private:
  std::mutex mutex_;
  std::unique_ptr<platform::SqliteDatabase> _db;  // guarded by mutex_; kept for the process
};
