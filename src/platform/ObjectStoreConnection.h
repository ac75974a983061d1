#pragma once

#include <QHash>
#include <QString>
#include <memory>

#include "ObjectStoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// The SQLite connection under an object store, with its prepared statements cached by
// SQL text. Internal to the object store; confined to the thread of the store's context.
class ObjectStoreConnection {
 public:
  // A cached statement in use; reset (bindings cleared) when it goes out of scope.
  class Statement {
   public:
    Statement() = default;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    bool isValid() const { return statement_ != nullptr; }
    void bindText(int index, const QString& value);  // 1-based, as in SQLite
    void bindNull(int index);
    void bindInt64(int index, qint64 value);
    // One step: true with a row to read, false when done or failed (see failed()).
    bool next();
    bool failed() const { return failed_; }

    bool columnIsNull(int column) const;
    QString columnText(int column) const;
    qint64 columnInt64(int column) const;

   private:
    friend class ObjectStoreConnection;
    Statement(sqlite3_stmt* statement, bool owned) : statement_(statement), owned_(owned) {}
    sqlite3_stmt* statement_ = nullptr;
    bool owned_ = false;  // a one-off statement, finalized instead of returned to the cache
    bool failed_ = false;
  };

  enum class Mode {
    ReadWriteCreate,  // reads and writes, creating the file when missing
    // Reads a file that must not (or cannot) be written, even one in write-ahead-log mode
    // whose index cannot be created beside it; nobody may change the file meanwhile.
    ReadOnlySnapshot,
  };
  static std::unique_ptr<ObjectStoreConnection> open(const QString& path, Mode mode, ObjectStoreError* error);
  ~ObjectStoreConnection();

  // An invalid Statement, with *error set, when SQLite rejects the text. While the cached
  // statement for this text is in use, a one-off copy is prepared instead.
  Statement prepare(const QString& sql, ObjectStoreError* error);
  // Runs statements that take no values (schema, transactions, pragmas).
  bool execute(const QString& sql, ObjectStoreError* error);
  qint64 lastInsertRowId() const;
  // True when SQLite could open the file for reading only (a write-protected file or folder).
  bool isReadOnly() const;
  ObjectStoreError sqlError(const QString& what) const;

 private:
  explicit ObjectStoreConnection(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  QHash<QString, sqlite3_stmt*> cache_;
};

}  // namespace platform
