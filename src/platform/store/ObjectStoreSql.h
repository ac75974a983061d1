#pragma once

#include <QString>

#include "platform/store/ObjectStoreError.h"
#include "platform/store/SqliteDatabase.h"

namespace platform {

// Column holding an object's identity in every entity table.
inline const QString kPrimaryKeyColumn = QStringLiteral("_pk");

// An identifier of the model (entity, attribute or index name) quoted for SQL text.
// Model names are checked identifiers; values are never written into SQL text.
inline QString quotedIdentifier(const QString& name) { return u'"' + name + u'"'; }

// The object store's database calls, with SQLite's refusals as the store's errors.
ObjectStoreError storeSqlError(const SqliteError& failure);
ObjectStoreError storeSqlError(const SqliteDatabase& database, const QString& what);
SqliteStatement prepareStoreSql(SqliteDatabase& database, const QString& sql, ObjectStoreError* error);
bool executeStoreSql(SqliteDatabase& database, const QString& sql, ObjectStoreError* error);

}  // namespace platform
