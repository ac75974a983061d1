#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "platform/store/ObjectModel.h"
#include "platform/store/ObjectStoreError.h"

namespace platform {

class SqliteDatabase;

// How a store is added, as the options of the platform's persistent stores.
struct StoreOptions {
  // Reads the store without ever writing it (nor creating it, nor changing its journal, nor
  // any file beside it).
  bool readOnly = false;
  // Pragmas run as "PRAGMA name=value" right after the file opens, before anything is
  // read; "max_page_count" bounds the file, as a full disk would.
  QList<std::pair<QString, QString>> pragmas;
  // SQLite's page cache of the connection, set once the file is known to be a sound store
  // (a damaged file fails the pragma); 0 keeps SQLite's default.
  int pageCacheKibibytes = 0;
};

// Binds an object model to one SQLite store file. The file remembers the model it was
// created with; a file written with another model (or holding tables of something else)
// is refused, since there is no migration. Nothing is written to a file before it has
// been recognised as a store of the model (or found empty).
// REQUIRES: used on the thread of the context that is bound to it.
class ObjectStoreCoordinator {
 public:
  explicit ObjectStoreCoordinator(ObjectModel model);
  ~ObjectStoreCoordinator();
  ObjectStoreCoordinator(const ObjectStoreCoordinator&) = delete;
  ObjectStoreCoordinator& operator=(const ObjectStoreCoordinator&) = delete;

  // Opens the store at path, creating the file and its tables when missing. One store
  // per coordinator; false with *error when the store cannot be used: the error's code
  // tells a file that is not a database (ObjectStoreCannotOpen with SQLITE_NOTADB), a
  // damaged one (ObjectStoreDamaged), one of another model or of something else, and a
  // folder or disk that refuses to hold it (its cause()).
  bool addSQLiteStore(const QString& path, ObjectStoreError* error) { return addSQLiteStore(path, {}, error); }
  bool addSQLiteStore(const QString& path, const StoreOptions& options, ObjectStoreError* error);

  const ObjectModel& model() const { return model_; }
  bool hasStore() const { return connection_ != nullptr; }
  const QString& storePath() const { return storePath_; }
  // The store can be read but every save fails: it was added read-only, or the file or
  // its folder is write-protected.
  bool isReadOnly() const { return readOnly_; }

  // Copies the objects that can still be read from a damaged store file of the same model
  // into this (writable) store, in one transaction: each entity's table is read in order,
  // without its indexes, up to the first page that fails. The number of objects copied;
  // 0 when the file is not a readable store of the model; -1, with *error, when this
  // store refused them.
  int importReadableObjects(const QString& path, ObjectStoreError* error);

  // The open store; null before addSQLiteStore succeeded. For the object context.
  SqliteDatabase* connection() const { return connection_.get(); }

 private:
  enum class Layout { Empty, OfTheModel };
  // What the file holds; nothing, with *error, for a file that is not a store of the model.
  std::optional<Layout> readLayout(SqliteDatabase& connection, ObjectStoreError* error) const;
  // SQLite's own check of every page, so that damage shows when the store opens instead
  // of as a listing that comes back empty.
  static bool passesQuickCheck(SqliteDatabase& connection, ObjectStoreError* error);
  // Whether the file at path, open in a read transaction on the connection, passes that
  // check: run, or known from an earlier pass over the same bytes. A pass is kept beside the
  // file only with keepDigest (never by a store that is only read).
  static bool isSound(SqliteDatabase& connection, const QString& path, bool keepDigest, ObjectStoreError* error);
  bool createSchema(SqliteDatabase& connection, ObjectStoreError* error);
  bool createIndexes(SqliteDatabase& connection, ObjectStoreError* error);
  bool prepareForWriting(SqliteDatabase& connection, ObjectStoreError* error);

  const ObjectModel model_;
  std::unique_ptr<SqliteDatabase> connection_;
  QString storePath_;
  bool readOnly_ = false;
};

}  // namespace platform
