#include "PushDataManager.h"

#include <QFileInfo>
#include <functional>

#include "platform/env/Environment.h"
#include "platform/env/Log.h"
#include "platform/env/Paths.h"
#include "platform/store/SqliteDatabase.h"

namespace {

using platform::SqliteDatabase;
using platform::SqliteError;
using platform::SqliteStatement;

const QString kFileName = QStringLiteral("dataBaseNew.sqlite");
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS PUSHLIST(ID INTEGER PRIMARY KEY AUTOINCREMENT,MSGID TEXT,CREATETIME TEXT,APPID TEXT)");
const QString kHasTable = QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='PUSHLIST'");
const QString kPurge = QStringLiteral("DELETE FROM PUSHLIST WHERE createtime<=?1");
const QString kDeleteAll = QStringLiteral("DELETE FROM PUSHLIST");
const QString kFindMessage = QStringLiteral("SELECT ID FROM PUSHLIST WHERE MSGID=?1");
const QString kFindApplication = QStringLiteral("SELECT ID FROM PUSHLIST WHERE APPID=?1");
const QString kFindPair = QStringLiteral("SELECT ID FROM PUSHLIST WHERE MSGID=?1 AND APPID=?2");
const QString kAllIds = QStringLiteral("SELECT MSGID,APPID FROM PUSHLIST");
const QString kInsert = QStringLiteral("INSERT INTO PUSHLIST(msgid,createtime,appid) VALUES(?1,?2,?3)");
const QString kAllRows = QStringLiteral("SELECT ID,MSGID,CREATETIME,APPID FROM PUSHLIST ORDER BY ID");

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
constexpr qint64 kKeptSeconds = 15'552'000;  // 180 days
// The fetch thread, the main thread and the banner's icon queue may write at once; a
// writer waits this long for another's lock rather than lose its row.
constexpr int kBusyTimeoutMilliseconds = 10'000;

std::unique_ptr<SqliteDatabase> connect(SqliteError* error) {
  SqliteDatabase::Options options;
  options.busyTimeoutMilliseconds = kBusyTimeoutMilliseconds;
  return SqliteDatabase::open(PushDataManager::databasePath(), options, error);
}

QString localDate(const QDateTime& moment) { return moment.toLocalTime().toString(kDateFormat); }

// Runs one statement on a connection of its own: `bind` fills its parameters, `use` steps
// it. Nothing runs when the database or the statement fails.
template <class Use>
void withStatement(const QString& sql, const std::function<void(SqliteStatement&)>& bind, Use use) {
  SqliteError error;
  const std::unique_ptr<SqliteDatabase> db = connect(&error);
  if (!db) return;
  SqliteStatement statement = db->prepare(sql, &error);
  if (!statement.isValid()) return;
  if (bind) bind(statement);
  use(statement);
}

bool exists(const QString& sql, const std::function<void(SqliteStatement&)>& bind) {
  bool found = false;
  withStatement(sql, bind, [&](SqliteStatement& statement) { found = statement.next(); });
  return found;
}

// Creates the table when the file lacks it.
bool ensureTable(SqliteDatabase& db, bool newFile) {
  SqliteError error;
  SqliteStatement check = db.prepare(kHasTable, &error);
  if (check.isValid() && check.next()) return true;
  if (!newFile) platform::log(QStringLiteral("the ledger has no table PUSHLIST; creating it"));
  platform::log(QStringLiteral("create new table PUSHLIST"));
  if (db.execute(kCreateTable, &error)) {
    platform::log(QStringLiteral("create table finish!"));
    return true;
  }
  platform::log(QStringLiteral("create table fail!"));
  platform::log(error.message);
  return false;
}

}  // namespace

PushDataManager::PushDataManager() = default;
PushDataManager::~PushDataManager() = default;

QString PushDataManager::databasePath() { return platform::Paths::documentsDirectory() + u'/' + kFileName; }

bool PushDataManager::open() {
  std::lock_guard lock(mutex_);
  const bool newFile = !QFileInfo::exists(databasePath());
  if (!_db) {
    SqliteError error;
    _db = connect(&error);
    if (!_db) {
      if (newFile) platform::log(QStringLiteral("create/open database fail!"));
      platform::log(QStringLiteral("error opening!: %1").arg(error.code));
      return false;
    }
  }
  if (ensureTable(*_db, newFile)) return true;
  _db.reset();  // so that a later open tries again
  return false;
}

void PushDataManager::cleanUpData() {
  const QString cutOff = localDate(platform::Environment::current().now().addSecs(-kKeptSeconds));
  platform::log(QStringLiteral("clean up the rows of %1 and earlier").arg(cutOff));
  withStatement(
      kPurge, [&](SqliteStatement& s) { s.bindText(1, cutOff); },
      [](SqliteStatement& s) {
        if (s.run()) platform::log(QStringLiteral("clean finish!"));
      });
}

void PushDataManager::removeAllMessage() {
  withStatement(kDeleteAll, nullptr, [](SqliteStatement& s) {
    if (s.run()) platform::log(QStringLiteral("delete finish!"));
  });
}

bool PushDataManager::isExistRow(const QString& msgId) {
  return exists(kFindMessage, [&](SqliteStatement& s) { s.bindText(1, msgId); });
}

bool PushDataManager::isExistRowByAppid(const QString& appId) {
  return exists(kFindApplication, [&](SqliteStatement& s) { s.bindText(1, appId); });
}

bool PushDataManager::isExistRowWithAppid(const QString& appId, const QString& andByMsgID) {
  return exists(kFindPair, [&](SqliteStatement& s) {
    s.bindText(1, andByMsgID);
    s.bindText(2, appId);
  });
}

PushLedgerIds PushDataManager::shownIds() {
  PushLedgerIds ids;
  withStatement(kAllIds, nullptr, [&](SqliteStatement& s) {
    // A NULL is equal to no id, as in the existence tests.
    while (s.next()) {
      if (!s.columnIsNull(0)) ids.msgIds.insert(s.columnText(0));
      if (!s.columnIsNull(1)) ids.appIds.insert(s.columnText(1));
    }
  });
  return ids;
}

void PushDataManager::saveToMessageData(const ZZAppPushMessage& message) {
  const QString today = localDate(platform::Environment::current().now());
  platform::log(QStringLiteral("save msgid=%1 createtime=%2 appid=%3").arg(message.msgID, today, message.appID));
  bool saved = false;
  withStatement(
      kInsert,
      [&](SqliteStatement& s) {
        s.bindText(1, message.msgID);
        s.bindText(2, today);
        s.bindText(3, message.appID);
      },
      [&](SqliteStatement& s) { saved = s.run(); });
  platform::log(saved ? QStringLiteral("saved!") : QStringLiteral("save fail!"));
}

std::optional<QList<PushLedgerRow>> PushDataManager::allRows(QString* problem) {
  if (!QFileInfo::exists(databasePath())) return QList<PushLedgerRow>();
  SqliteError error;
  const std::unique_ptr<SqliteDatabase> db = connect(&error);
  if (!db) {
    *problem = error.message;
    return std::nullopt;
  }
  SqliteStatement has = db->prepare(kHasTable, &error);
  if (!has.isValid()) {
    *problem = error.message;
    return std::nullopt;
  }
  if (!has.next()) return QList<PushLedgerRow>();
  SqliteStatement statement = db->prepare(kAllRows, &error);
  if (!statement.isValid()) {
    *problem = error.message;
    return std::nullopt;
  }
  QList<PushLedgerRow> rows;
  while (statement.next())
    rows.append({statement.columnInt64(0), statement.columnText(1), statement.columnText(2), statement.columnText(3)});
  if (statement.failed()) {
    *problem = db->lastError(QStringLiteral("reading the ledger")).message;
    return std::nullopt;
  }
  return rows;
}
