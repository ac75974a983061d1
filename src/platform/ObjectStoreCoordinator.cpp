#include "ObjectStoreCoordinator.h"

#include <QStringList>

#include "ObjectStoreConnection.h"
#include "ObjectStoreSql.h"

namespace platform {
namespace {

// Table of the store's own facts; entity tables start with a letter, so the name never clashes.
const QString kMetadataTable = QStringLiteral("_metadata");
const QString kModelHashKey = QStringLiteral("modelVersionHash");

}  // namespace

ObjectStoreCoordinator::ObjectStoreCoordinator(ObjectModel model) : model_(std::move(model)) {}

ObjectStoreCoordinator::~ObjectStoreCoordinator() = default;

bool ObjectStoreCoordinator::addSQLiteStore(const QString& path, ObjectStoreError* error) {
  if (connection_) {
    *error = makeObjectStoreError(ObjectStoreCannotOpen, QStringLiteral("The coordinator already has a store."),
                                  storePath_);
    return false;
  }
  std::unique_ptr<ObjectStoreConnection> connection = ObjectStoreConnection::open(path, error);
  if (!connection) return false;
  // Write-ahead logging: a commit appends to the log instead of rewriting pages, and
  // readers in other processes never block the app's writes. With normal sync a commit
  // does not wait for the disk (the log is synced at checkpoints): a power cut can lose
  // the last commits but never damages the store, and the record store commits once per
  // merged call, on the main thread.
  if (!connection->execute(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"), error)) {
    error->code = ObjectStoreCannotOpen;
    return false;
  }
  if (!connection->execute(QStringLiteral("BEGIN IMMEDIATE"), error)) return false;
  if (!prepareSchema(*connection, error)) {
    ObjectStoreError ignored;
    connection->execute(QStringLiteral("ROLLBACK"), &ignored);
    return false;
  }
  if (!connection->execute(QStringLiteral("COMMIT"), error)) return false;
  connection_ = std::move(connection);
  storePath_ = path;
  return true;
}

bool ObjectStoreCoordinator::prepareSchema(ObjectStoreConnection& connection, ObjectStoreError* error) {
  int tables = 0;
  bool hasMetadata = false;
  {
    ObjectStoreConnection::Statement list = connection.prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), error);
    if (!list.isValid()) return false;
    while (list.next()) {
      ++tables;
      if (list.columnText(0) == kMetadataTable) hasMetadata = true;
    }
    if (list.failed()) {
      *error = connection.sqlError(QStringLiteral("cannot read the store's tables"));
      return false;
    }
  }
  if (hasMetadata) {
    ObjectStoreConnection::Statement read = connection.prepare(
        QStringLiteral("SELECT value FROM %1 WHERE key = ?1").arg(quotedIdentifier(kMetadataTable)), error);
    if (!read.isValid()) return false;
    read.bindText(1, kModelHashKey);
    const QString stored = read.next() ? read.columnText(0) : QString();
    if (stored != model_.versionHash()) {
      *error = makeObjectStoreError(
          ObjectStoreIncompatibleModel, QStringLiteral("The store was written with another model."),
          QStringLiteral("store model %1, current model %2").arg(stored.isEmpty() ? QStringLiteral("(none)") : stored,
                                                                 model_.versionHash()));
      return false;
    }
  } else if (tables > 0) {
    *error = makeObjectStoreError(ObjectStoreUnrecognised, QStringLiteral("The file is not a store of this model."),
                                  QStringLiteral("it holds %1 table(s) of something else").arg(tables));
    return false;
  } else {
    QStringList schema;
    schema << QStringLiteral("CREATE TABLE %1 (key TEXT PRIMARY KEY, value TEXT)").arg(quotedIdentifier(kMetadataTable));
    for (const EntityDescription& entity : model_.entities()) {
      QStringList columns{QStringLiteral("%1 INTEGER PRIMARY KEY").arg(quotedIdentifier(kPrimaryKeyColumn))};
      for (const QString& attribute : entity.attributes) columns << quotedIdentifier(attribute) + QStringLiteral(" TEXT");
      schema << QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedIdentifier(entity.name), columns.join(QStringLiteral(", ")));
    }
    for (const QString& statement : schema)
      if (!connection.execute(statement, error)) return false;
    ObjectStoreConnection::Statement write = connection.prepare(
        QStringLiteral("INSERT INTO %1 (key, value) VALUES (?1, ?2)").arg(quotedIdentifier(kMetadataTable)), error);
    if (!write.isValid()) return false;
    write.bindText(1, kModelHashKey);
    write.bindText(2, model_.versionHash());
    write.next();
    if (write.failed()) {
      *error = connection.sqlError(QStringLiteral("cannot record the model"));
      return false;
    }
  }
  // Indexes are not part of the model's identity: a store gains the model's indexes when opened.
  for (const EntityDescription& entity : model_.entities()) {
    for (const QStringList& index : entity.indexes) {
      QStringList columns;
      for (const QString& attribute : index) columns << quotedIdentifier(attribute);
      const QString name = QStringLiteral("_index_%1_%2").arg(entity.name, index.join(u'_'));
      if (!connection.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                  .arg(quotedIdentifier(name), quotedIdentifier(entity.name), columns.join(u',')),
                              error))
        return false;
    }
  }
  return true;
}

}  // namespace platform
