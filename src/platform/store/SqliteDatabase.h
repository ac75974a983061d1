#pragma once

#include <QHash>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// What SQLite refused: its extended result code and a message naming the operation.
struct SqliteError {
  int code = 0;  // SQLite's extended result code; 0 (SQLITE_OK) when nothing failed
  QString message;

  int primaryCode() const { return code & 0xff; }
};

// A prepared statement in use. Values reach SQLite only as bound parameters, never as SQL
// text. Reset (bindings cleared) when it goes out of scope, so a statement left half-read
// holds no lock; a one-off statement is finalized instead.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&&) = delete;
  ~SqliteStatement();

  bool isValid() const { return statement_ != nullptr; }
  // Parameters are 1-based, as in SQLite ("?1").
  void bindText(int index, const QString& value);
  void bindNull(int index);
  void bindInt64(int index, qint64 value);
  void bindDouble(int index, double value);
  // One step: true with a row to read, false when done or failed (see failed()).
  bool next();
  // Steps to the end, for statements that return no rows. False when SQLite refused.
  bool run();
  bool failed() const { return failed_; }

  bool columnIsNull(int column) const;
  QString columnText(int column) const;
  qint64 columnInt64(int column) const;
  double columnDouble(int column) const;

 private:
  friend class SqliteDatabase;
  SqliteStatement(sqlite3_stmt* statement, bool owned) : statement_(statement), owned_(owned) {}
  sqlite3_stmt* statement_ = nullptr;
  bool owned_ = false;  // a one-off statement, finalized instead of returned to the cache
  bool failed_ = false;
};

// One SQLite connection with its prepared statements cached by SQL text.
// REQUIRES: used by one thread at a time (the statement cache is not locked); threads that
// share a database file open a connection each and wait for one another through the busy
// time-out.
class SqliteDatabase {
 public:
  enum class Mode {
    ReadWriteCreate,  // reads and writes, creating the file when missing
    // Reads a file that must not (or cannot) be written, even one in write-ahead-log mode
    // whose index cannot be created beside it; nobody may change the file meanwhile.
    ReadOnlySnapshot,
    // Reads a file beside the program that writes it, through that program's log and its
    // index, which must exist already (SQLite would create them).
    ReadOnlyBesideWriter,
  };
  struct Options {
    Mode mode = Mode::ReadWriteCreate;
    // How long a statement waits for another connection's lock before failing with
    // SQLITE_BUSY; 0 fails at once.
    int busyTimeoutMilliseconds = 2000;
  };

  // nullptr, with *error set, when the file cannot be opened.
  static std::unique_ptr<SqliteDatabase> open(const QString& path, const Options& options, SqliteError* error);
  ~SqliteDatabase();  // finalizes the cached statements
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // An invalid statement, with *error set, when SQLite rejects the text. While the cached
  // statement for this text is in use, a one-off copy is prepared instead.
  SqliteStatement prepare(const QString& sql, SqliteError* error);
  // Runs statements that take no values (schema, transactions, pragmas).
  bool execute(const QString& sql, SqliteError* error);
  qint64 lastInsertRowId() const;
  // True when SQLite could open the file for reading only (a write-protected file or folder).
  bool isReadOnly() const;
  // The connection's last failure, described as "<what>: <SQLite's message> (SQLite code N)".
  SqliteError lastError(const QString& what) const;
  // Hands the database file's bytes to `piece`, in order, a piece at a time, read through
  // SQLite's own descriptor; false when SQLite cannot read them. While a connection has the
  // file, nothing else may open it: its locks belong to the process, and closing any other
  // descriptor of the file drops them.
  bool readFile(const std::function<void(const char* bytes, std::size_t size)>& piece) const;

 private:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  QHash<QString, sqlite3_stmt*> cache_;
};

}  // namespace platform
