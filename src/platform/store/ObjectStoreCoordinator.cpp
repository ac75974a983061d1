#include "platform/store/ObjectStoreCoordinator.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QThread>
#include <vector>

#include "platform/store/ContentDigest.h"
#include "platform/store/ObjectStoreSql.h"

namespace platform {
namespace {

// Table of the store's own facts; entity tables start with a letter, so the name never clashes.
const QString kMetadataTable = QStringLiteral("_metadata");
const QString kModelHashKey = QStringLiteral("modelVersionHash");
// How long a statement waits for another connection's lock before it fails. Lets another
// program (nivora-tool) read the store while the app writes it.
constexpr int kBusyTimeoutMilliseconds = 2000;

// An error while reading what the file holds: a file that is not a database stays
// "cannot open", damage found by SQLite is "damaged".
ObjectStoreError unreadable(const SqliteDatabase& connection, const QString& what) {
  ObjectStoreError error = storeSqlError(connection, what);
  const int primary = error.sqliteCode & 0xff;
  if (primary == SQLITE_NOTADB) error.code = ObjectStoreCannotOpen;
  if (primary == SQLITE_CORRUPT) error.code = ObjectStoreDamaged;
  return error;
}

std::unique_ptr<SqliteDatabase> openStoreFile(const QString& path, SqliteDatabase::Mode mode, ObjectStoreError* error) {
  SqliteError failure;
  std::unique_ptr<SqliteDatabase> database = SqliteDatabase::open(path, {mode, kBusyTimeoutMilliseconds}, &failure);
  if (!database) {
    *error = makeObjectStoreError(ObjectStoreCannotOpen, QStringLiteral("The store file cannot be opened."),
                                  failure.message);
    error->setSqliteCode(failure.code);
  }
  return database;
}

// Turning a file to write-ahead logging needs it to itself for a moment. When another
// program opens the same new file at that moment, SQLite refuses at once instead of
// waiting as a statement does, so the switch is tried again for as long as one would wait.
bool switchToWriteAheadLog(SqliteDatabase& connection, ObjectStoreError* error) {
  const QDeadlineTimer deadline(kBusyTimeoutMilliseconds);
  while (!executeStoreSql(connection, QStringLiteral("PRAGMA journal_mode=WAL"), error)) {
    if ((error->sqliteCode & 0xff) != SQLITE_BUSY || deadline.hasExpired()) return false;
    QThread::msleep(5);
  }
  return true;
}

// Beside a store: the digest of the file's bytes when SQLite's check last passed them.
QString checkedDigestPath(const QString& storePath) { return storePath + QStringLiteral("-checked"); }

QByteArray checkedDigest(const QString& storePath) {
  QFile file(checkedDigestPath(storePath));
  return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Not kept (a write-protected folder), the next opening checks again.
void keepCheckedDigest(const QString& storePath, const QByteArray& digest) {
  QSaveFile file(checkedDigestPath(storePath));
  if (file.open(QIODevice::WriteOnly) && file.write(digest + '\n') > 0) file.commit();
}

// The digest of the store file's bytes, read through the connection (see readFile).
std::optional<QByteArray> digestOf(const SqliteDatabase& connection) {
  ContentDigest digest;
  if (!connection.readFile([&digest](const char* bytes, std::size_t size) { digest.add(bytes, size); }))
    return std::nullopt;
  return digest.hex();
}

// A log that holds no commit: readers read the store file alone. QFileInfo gives 0 for no file.
bool logIsEmpty(const QString& storePath) { return QFileInfo(storePath + QStringLiteral("-wal")).size() == 0; }

bool hasLogAndIndex(const QString& storePath) {
  return QFileInfo::exists(storePath + QStringLiteral("-wal")) && QFileInfo::exists(storePath + QStringLiteral("-shm"));
}

void rollBack(SqliteDatabase& connection) {
  ObjectStoreError ignored;
  executeStoreSql(connection, QStringLiteral("ROLLBACK"), &ignored);
}

}  // namespace

ObjectStoreCoordinator::ObjectStoreCoordinator(ObjectModel model) : model_(std::move(model)) {}

ObjectStoreCoordinator::~ObjectStoreCoordinator() = default;

bool ObjectStoreCoordinator::addSQLiteStore(const QString& path, const StoreOptions& options, ObjectStoreError* error) {
  if (connection_) {
    *error =
        makeObjectStoreError(ObjectStoreCannotOpen, QStringLiteral("The coordinator already has a store."), storePath_);
    return false;
  }
  // A file with a log and its index beside it is open in a writer (or was when it ended):
  // read through them. Without, SQLite would create them; the file alone is the store.
  const auto mode = !options.readOnly      ? SqliteDatabase::Mode::ReadWriteCreate
                    : hasLogAndIndex(path) ? SqliteDatabase::Mode::ReadOnlyBesideWriter
                                           : SqliteDatabase::Mode::ReadOnlySnapshot;
  std::unique_ptr<SqliteDatabase> connection = openStoreFile(path, mode, error);
  if (!connection) return false;
  for (const auto& [name, value] : options.pragmas) {
    if (!executeStoreSql(*connection, QStringLiteral("PRAGMA %1=%2").arg(name, value), error)) return false;
  }

  // Read first, in a transaction of its own: a foreign or damaged file stays as it was.
  if (!executeStoreSql(*connection, QStringLiteral("BEGIN"), error)) return false;
  const std::optional<Layout> layout = readLayout(*connection, error);
  const bool sound = layout && (*layout == Layout::Empty || isSound(*connection, path, !options.readOnly, error));
  rollBack(*connection);
  if (!sound) return false;
  if (options.pageCacheKibibytes > 0 &&
      !executeStoreSql(*connection, QStringLiteral("PRAGMA cache_size=-%1").arg(options.pageCacheKibibytes), error))
    return false;

  const bool readOnly = options.readOnly || connection->isReadOnly();
  if (readOnly && *layout == Layout::Empty) {
    *error = makeObjectStoreError(ObjectStoreCannotOpen, QStringLiteral("The store cannot be created."),
                                  QStringLiteral("%1 holds no store and cannot be written").arg(path));
    error->setSqliteCode(SQLITE_READONLY);
    return false;
  }
  if (!readOnly && !prepareForWriting(*connection, error)) return false;
  connection_ = std::move(connection);
  storePath_ = path;
  readOnly_ = readOnly;
  return true;
}

bool ObjectStoreCoordinator::prepareForWriting(SqliteDatabase& connection, ObjectStoreError* error) {
  // Write-ahead logging: a commit appends to the log instead of rewriting pages, and
  // readers in other processes never block the app's writes. With normal sync a commit
  // does not wait for the disk (the log is synced at checkpoints): a power cut can lose
  // the last commits but never damages the store.
  if (!switchToWriteAheadLog(connection, error) ||
      !executeStoreSql(connection, QStringLiteral("PRAGMA synchronous=NORMAL"), error)) {
    error->code = ObjectStoreCannotOpen;
    return false;
  }
  if (!executeStoreSql(connection, QStringLiteral("BEGIN IMMEDIATE"), error)) return false;
  // Another program may have created the tables since the file was read.
  const std::optional<Layout> layout = readLayout(connection, error);
  if (!layout || (*layout == Layout::Empty && !createSchema(connection, error)) || !createIndexes(connection, error)) {
    rollBack(connection);
    return false;
  }
  return executeStoreSql(connection, QStringLiteral("COMMIT"), error);
}

std::optional<ObjectStoreCoordinator::Layout> ObjectStoreCoordinator::readLayout(SqliteDatabase& connection,
                                                                                 ObjectStoreError* error) const {
  int tables = 0;
  bool hasMetadata = false;
  {
    SqliteStatement list = prepareStoreSql(
        connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"),
        error);
    if (!list.isValid()) {
      *error = unreadable(connection, QStringLiteral("cannot read the store's tables"));
      return std::nullopt;
    }
    while (list.next()) {
      ++tables;
      if (list.columnText(0) == kMetadataTable) hasMetadata = true;
    }
    if (list.failed()) {
      *error = unreadable(connection, QStringLiteral("cannot read the store's tables"));
      return std::nullopt;
    }
  }
  if (!hasMetadata) {
    if (tables == 0) return Layout::Empty;
    *error = makeObjectStoreError(ObjectStoreUnrecognised, QStringLiteral("The file is not a store of this model."),
                                  QStringLiteral("it holds %1 table(s) of something else").arg(tables));
    return std::nullopt;
  }
  SqliteStatement read = prepareStoreSql(
      connection, QStringLiteral("SELECT value FROM %1 WHERE key = ?1").arg(quotedIdentifier(kMetadataTable)), error);
  if (!read.isValid()) {
    *error = makeObjectStoreError(ObjectStoreUnrecognised, QStringLiteral("The file is not a store of this model."),
                                  error->localizedFailureReason);
    return std::nullopt;
  }
  read.bindText(1, kModelHashKey);
  const QString stored = read.next() ? read.columnText(0) : QString();
  if (read.failed()) {
    *error = unreadable(connection, QStringLiteral("cannot read the store's model"));
    return std::nullopt;
  }
  if (stored != model_.versionHash()) {
    *error =
        makeObjectStoreError(ObjectStoreIncompatibleModel, QStringLiteral("The store was written with another model."),
                             QStringLiteral("store model %1, current model %2")
                                 .arg(stored.isEmpty() ? QStringLiteral("(none)") : stored, model_.versionHash()));
    return std::nullopt;
  }
  return Layout::OfTheModel;
}

// The check reads every page: most of the launch of a large store. Bytes that passed it
// once pass it again, so a file whose digest is the one kept at its last pass is not
// checked. Only with an empty log: the file alone is then what this read transaction sees,
// and no checkpoint may change it before the transaction ends.
bool ObjectStoreCoordinator::isSound(SqliteDatabase& connection, const QString& path, bool keepDigest,
                                     ObjectStoreError* error) {
  const std::optional<QByteArray> digest = logIsEmpty(path) ? digestOf(connection) : std::nullopt;
  if (digest && *digest == checkedDigest(path)) return true;
  if (!passesQuickCheck(connection, error)) return false;
  if (digest && keepDigest) keepCheckedDigest(path, *digest);
  return true;
}

bool ObjectStoreCoordinator::passesQuickCheck(SqliteDatabase& connection, ObjectStoreError* error) {
  SqliteStatement check = prepareStoreSql(connection, QStringLiteral("PRAGMA quick_check(1)"), error);
  if (!check.isValid()) return false;
  const QString verdict = check.next() ? check.columnText(0) : QString();
  if (check.failed()) {
    *error = unreadable(connection, QStringLiteral("cannot check the store"));
    if (error->code == ObjectStoreSqlFailed) error->code = ObjectStoreDamaged;
    return false;
  }
  if (verdict == QLatin1String("ok")) return true;
  *error = makeObjectStoreError(ObjectStoreDamaged, QStringLiteral("The store is damaged."),
                                QStringLiteral("SQLite's check found: %1").arg(verdict));
  error->setSqliteCode(SQLITE_CORRUPT);
  return false;
}

int ObjectStoreCoordinator::importReadableObjects(const QString& path, ObjectStoreError* error) {
  ObjectStoreError ignored;
  std::unique_ptr<SqliteDatabase> source = openStoreFile(path, SqliteDatabase::Mode::ReadOnlySnapshot, &ignored);
  if (!source || !connection_ || readLayout(*source, &ignored) != Layout::OfTheModel) return 0;
  std::vector<std::pair<const EntityDescription*, std::vector<std::vector<std::optional<QString>>>>> found;
  for (const EntityDescription& entity : model_.entities()) {
    QStringList columns;
    for (const QString& attribute : entity.attributes) columns << quotedIdentifier(attribute);
    SqliteStatement read = prepareStoreSql(*source,
                                           QStringLiteral("SELECT %1 FROM %2 NOT INDEXED ORDER BY %3")
                                               .arg(columns.join(QStringLiteral(", ")), quotedIdentifier(entity.name),
                                                    quotedIdentifier(kPrimaryKeyColumn)),
                                           &ignored);
    if (!read.isValid()) continue;
    std::vector<std::vector<std::optional<QString>>> rows;
    while (read.next()) {
      std::vector<std::optional<QString>> row;
      for (int i = 0; i < int(entity.attributes.size()); ++i)
        row.push_back(read.columnIsNull(i) ? std::nullopt : std::optional(read.columnText(i)));
      rows.push_back(std::move(row));
    }
    found.emplace_back(&entity, std::move(rows));
  }
  source.reset();

  if (!executeStoreSql(*connection_, QStringLiteral("BEGIN IMMEDIATE"), error)) return -1;
  int imported = 0;
  for (const auto& [entity, rows] : found) {
    QStringList columns;
    QStringList parameters;
    for (const QString& attribute : entity->attributes) {
      columns << quotedIdentifier(attribute);
      parameters << QStringLiteral("?%1").arg(parameters.size() + 1);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quotedIdentifier(entity->name), columns.join(QStringLiteral(", ")),
                                 parameters.join(QStringLiteral(", ")));
    for (const auto& row : rows) {
      SqliteStatement write = prepareStoreSql(*connection_, sql, error);
      if (!write.isValid()) {
        rollBack(*connection_);
        return -1;
      }
      for (size_t i = 0; i < row.size(); ++i) {
        if (row[i])
          write.bindText(int(i + 1), *row[i]);
        else
          write.bindNull(int(i + 1));
      }
      write.next();
      if (write.failed()) {
        *error = storeSqlError(*connection_, QStringLiteral("cannot copy into %1").arg(entity->name));
        rollBack(*connection_);
        return -1;
      }
      ++imported;
    }
  }
  if (!executeStoreSql(*connection_, QStringLiteral("COMMIT"), error)) {
    rollBack(*connection_);
    return -1;
  }
  return imported;
}

bool ObjectStoreCoordinator::createSchema(SqliteDatabase& connection, ObjectStoreError* error) {
  QStringList schema;
  schema << QStringLiteral("CREATE TABLE %1 (key TEXT PRIMARY KEY, value TEXT)").arg(quotedIdentifier(kMetadataTable));
  for (const EntityDescription& entity : model_.entities()) {
    QStringList columns{QStringLiteral("%1 INTEGER PRIMARY KEY").arg(quotedIdentifier(kPrimaryKeyColumn))};
    for (const QString& attribute : entity.attributes) columns << quotedIdentifier(attribute) + QStringLiteral(" TEXT");
    schema << QStringLiteral("CREATE TABLE %1 (%2)")
                  .arg(quotedIdentifier(entity.name), columns.join(QStringLiteral(", ")));
  }
  for (const QString& statement : schema)
    if (!executeStoreSql(connection, statement, error)) return false;
  SqliteStatement write = prepareStoreSql(
      connection, QStringLiteral("INSERT INTO %1 (key, value) VALUES (?1, ?2)").arg(quotedIdentifier(kMetadataTable)),
      error);
  if (!write.isValid()) return false;
  write.bindText(1, kModelHashKey);
  write.bindText(2, model_.versionHash());
  write.next();
  if (write.failed()) {
    *error = storeSqlError(connection, QStringLiteral("cannot record the model"));
    return false;
  }
  return true;
}

bool ObjectStoreCoordinator::createIndexes(SqliteDatabase& connection, ObjectStoreError* error) {
  // Indexes are not part of the model's identity: a store gains the model's indexes when opened.
  for (const EntityDescription& entity : model_.entities()) {
    for (const QStringList& index : entity.indexes) {
      QStringList columns;
      for (const QString& attribute : index) columns << quotedIdentifier(attribute);
      const QString name = QStringLiteral("_index_%1_%2").arg(entity.name, index.join(u'_'));
      if (!executeStoreSql(connection,
                           QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                               .arg(quotedIdentifier(name), quotedIdentifier(entity.name), columns.join(u',')),
                           error))
        return false;
    }
  }
  return true;
}

}  // namespace platform
