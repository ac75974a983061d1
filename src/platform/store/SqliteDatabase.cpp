#include "platform/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <QUrl>
#include <algorithm>
#include <vector>

namespace platform {

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : statement_(other.statement_), owned_(other.owned_), failed_(other.failed_) {
  other.statement_ = nullptr;
}

SqliteStatement::~SqliteStatement() {
  if (!statement_) return;
  if (owned_) {
    sqlite3_finalize(statement_);
    return;
  }
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void SqliteStatement::bindText(int index, const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  sqlite3_bind_text(statement_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindNull(int index) { sqlite3_bind_null(statement_, index); }

void SqliteStatement::bindInt64(int index, qint64 value) { sqlite3_bind_int64(statement_, index, value); }

void SqliteStatement::bindDouble(int index, double value) { sqlite3_bind_double(statement_, index, value); }

bool SqliteStatement::next() {
  if (failed_) return false;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) failed_ = true;
  return false;
}

bool SqliteStatement::run() {
  while (next()) {
  }
  return !failed_;
}

bool SqliteStatement::columnIsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

QString SqliteStatement::columnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return QString::fromUtf8(text, sqlite3_column_bytes(statement_, column));
}

qint64 SqliteStatement::columnInt64(int column) const { return sqlite3_column_int64(statement_, column); }

double SqliteStatement::columnDouble(int column) const { return sqlite3_column_double(statement_, column); }

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString& path, const Options& options, SqliteError* error) {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (options.mode == Mode::ReadWriteCreate) {
    rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    // "immutable" reads without the lock and log index files, which a write-protected
    // folder may not hold.
    const QByteArray uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8() +
                           (options.mode == Mode::ReadOnlySnapshot ? "?mode=ro&immutable=1" : "?mode=ro");
    rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  if (rc != SQLITE_OK) {
    error->code = db ? sqlite3_extended_errcode(db) : rc;
    error->message = QStringLiteral("%1: %2").arg(path, QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, options.busyTimeoutMilliseconds);
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::~SqliteDatabase() {
  for (sqlite3_stmt* statement : std::as_const(cache_)) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

SqliteStatement SqliteDatabase::prepare(const QString& sql, SqliteError* error) {
  sqlite3_stmt* cached = cache_.value(sql);
  const bool busy = cached && sqlite3_stmt_busy(cached);
  if (cached && !busy) return SqliteStatement(cached, false);
  sqlite3_stmt* statement = nullptr;
  const QByteArray utf8 = sql.toUtf8();
  if (sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                         nullptr) != SQLITE_OK) {
    *error = lastError(QStringLiteral("cannot prepare \"%1\"").arg(sql));
    sqlite3_finalize(statement);
    return {};
  }
  if (busy) return SqliteStatement(statement, true);
  cache_.insert(sql, statement);
  return SqliteStatement(statement, false);
}

bool SqliteDatabase::execute(const QString& sql, SqliteError* error) {
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *error = lastError(QStringLiteral("\"%1\" failed").arg(sql));
  return false;
}

qint64 SqliteDatabase::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

bool SqliteDatabase::isReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

SqliteError SqliteDatabase::lastError(const QString& what) const {
  const int code = sqlite3_extended_errcode(db_);
  return {code, QStringLiteral("%1: %2 (SQLite code %3)").arg(what, QString::fromUtf8(sqlite3_errmsg(db_))).arg(code)};
}

bool SqliteDatabase::readFile(const std::function<void(const char* bytes, std::size_t size)>& piece) const {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return false;
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return false;
  std::vector<char> chunk(1 << 20);
  for (sqlite3_int64 offset = 0; offset < size;) {
    const int length = int(std::min<sqlite3_int64>(sqlite3_int64(chunk.size()), size - offset));
    if (file->pMethods->xRead(file, chunk.data(), length, offset) != SQLITE_OK) return false;
    piece(chunk.data(), std::size_t(length));
    offset += length;
  }
  return true;
}

}  // namespace platform
