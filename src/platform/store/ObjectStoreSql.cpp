#include "platform/store/ObjectStoreSql.h"

namespace platform {

ObjectStoreError storeSqlError(const SqliteError& failure) {
  ObjectStoreError error =
      makeObjectStoreError(ObjectStoreSqlFailed, QStringLiteral("The store refused an operation."), failure.message);
  error.setSqliteCode(failure.code);
  return error;
}

ObjectStoreError storeSqlError(const SqliteDatabase& database, const QString& what) {
  return storeSqlError(database.lastError(what));
}

SqliteStatement prepareStoreSql(SqliteDatabase& database, const QString& sql, ObjectStoreError* error) {
  SqliteError failure;
  SqliteStatement statement = database.prepare(sql, &failure);
  if (!statement.isValid()) *error = storeSqlError(failure);
  return statement;
}

bool executeStoreSql(SqliteDatabase& database, const QString& sql, ObjectStoreError* error) {
  SqliteError failure;
  if (database.execute(sql, &failure)) return true;
  *error = storeSqlError(failure);
  return false;
}

}  // namespace platform
