#include "platform/store/ObjectStoreError.h"

#include <sqlite3.h>

#include <QStringList>

namespace platform {

namespace {

ObjectStoreError::Cause causeOfSqliteCode(int code) {
  using Cause = ObjectStoreError::Cause;
  switch (code & 0xff) {
    case SQLITE_FULL:
      return Cause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
      return Cause::WriteProtected;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Cause::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Cause::Busy;
    default:
      return Cause::Other;
  }
}

}  // namespace

ObjectStoreError::Cause ObjectStoreError::cause() const {
  if (ownCause != Cause::Other || !underlyingError) return ownCause;
  return underlyingError->cause();
}

void ObjectStoreError::setSqliteCode(int code) {
  sqliteCode = code;
  ownCause = causeOfSqliteCode(code);
}

QString ObjectStoreError::description() const {
  return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(domain).arg(code).arg(localizedDescription);
}

QString ObjectStoreError::userInfoDescription() const {
  QStringList parts;
  if (!localizedDescription.isEmpty()) parts << QStringLiteral("localizedDescription=%1").arg(localizedDescription);
  if (!localizedFailureReason.isEmpty())
    parts << QStringLiteral("localizedFailureReason=%1").arg(localizedFailureReason);
  if (underlyingError)
    parts << QStringLiteral("underlyingError=%1 %2")
                 .arg(underlyingError->description(), underlyingError->userInfoDescription());
  return u'{' + parts.join(QStringLiteral("; ")) + u'}';
}

ObjectStoreError makeObjectStoreError(ObjectStoreErrorCode code, const QString& description,
                                      const QString& failureReason) {
  return ObjectStoreError{QString::fromLatin1(kObjectStoreErrorDomain), code, description, failureReason, nullptr};
}

}  // namespace platform
