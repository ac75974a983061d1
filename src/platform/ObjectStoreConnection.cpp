#include "ObjectStoreConnection.h"

#include <sqlite3.h>

#include <QUrl>

namespace platform {

ObjectStoreConnection::Statement::Statement(Statement&& other) noexcept
    : statement_(other.statement_), owned_(other.owned_), failed_(other.failed_) {
  other.statement_ = nullptr;
}

ObjectStoreConnection::Statement::~Statement() {
  if (!statement_) return;
  if (owned_) {
    sqlite3_finalize(statement_);
    return;
  }
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void ObjectStoreConnection::Statement::bindText(int index, const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  sqlite3_bind_text(statement_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void ObjectStoreConnection::Statement::bindNull(int index) { sqlite3_bind_null(statement_, index); }

void ObjectStoreConnection::Statement::bindInt64(int index, qint64 value) {
  sqlite3_bind_int64(statement_, index, value);
}

bool ObjectStoreConnection::Statement::next() {
  if (failed_) return false;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) failed_ = true;
  return false;
}

bool ObjectStoreConnection::Statement::columnIsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

QString ObjectStoreConnection::Statement::columnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return QString::fromUtf8(text, sqlite3_column_bytes(statement_, column));
}

qint64 ObjectStoreConnection::Statement::columnInt64(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::unique_ptr<ObjectStoreConnection> ObjectStoreConnection::open(const QString& path, Mode mode,
                                                                   ObjectStoreError* error) {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (mode == Mode::ReadWriteCreate) {
    rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    // "immutable" reads without the lock and log index files, which a write-protected
    // folder may not hold.
    const QByteArray uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8() + "?mode=ro&immutable=1";
    rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  if (rc != SQLITE_OK) {
    *error = makeObjectStoreError(ObjectStoreCannotOpen, QStringLiteral("The store file cannot be opened."),
                                  QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc))));
    error->sqliteCode = db ? sqlite3_extended_errcode(db) : rc;
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  // Another program (nivora-tool) may read the store while the app writes it.
  sqlite3_busy_timeout(db, 2000);
  return std::unique_ptr<ObjectStoreConnection>(new ObjectStoreConnection(db));
}

ObjectStoreConnection::~ObjectStoreConnection() {
  for (sqlite3_stmt* statement : std::as_const(cache_)) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

ObjectStoreConnection::Statement ObjectStoreConnection::prepare(const QString& sql, ObjectStoreError* error) {
  sqlite3_stmt* cached = cache_.value(sql);
  const bool busy = cached && sqlite3_stmt_busy(cached);
  if (cached && !busy) return Statement(cached, false);
  sqlite3_stmt* statement = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                         nullptr) != SQLITE_OK) {
    *error = sqlError(QStringLiteral("cannot prepare \"%1\"").arg(sql));
    sqlite3_finalize(statement);
    return {};
  }
  if (busy) return Statement(statement, true);
  cache_.insert(sql, statement);
  return Statement(statement, false);
}

bool ObjectStoreConnection::execute(const QString& sql, ObjectStoreError* error) {
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *error = sqlError(QStringLiteral("\"%1\" failed").arg(sql));
  return false;
}

qint64 ObjectStoreConnection::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

bool ObjectStoreConnection::isReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

ObjectStoreError ObjectStoreConnection::sqlError(const QString& what) const {
  ObjectStoreError error = makeObjectStoreError(ObjectStoreSqlFailed, QStringLiteral("The store refused an operation."),
                                                QStringLiteral("%1: %2 (SQLite code %3)")
                                                    .arg(what, QString::fromUtf8(sqlite3_errmsg(db_)))
                                                    .arg(sqlite3_extended_errcode(db_)));
  error.sqliteCode = sqlite3_extended_errcode(db_);
  return error;
}

}  // namespace platform
