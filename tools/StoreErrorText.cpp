#include "StoreErrorText.h"

namespace tool {
namespace {

// The innermost error: the one that says what SQLite or the file refused.
const platform::ObjectStoreError& rootOf(const platform::ObjectStoreError& error) {
  return error.underlyingError ? rootOf(*error.underlyingError) : error;
}

}  // namespace

QString storeErrorText(const platform::ObjectStoreError& error) {
  using Cause = platform::ObjectStoreError::Cause;
  const platform::ObjectStoreError& root = rootOf(error);
  switch (error.cause()) {
    case Cause::DiskFull:
      return QStringLiteral("the disk is full");
    case Cause::WriteProtected:
      return QStringLiteral("its file or folder is write-protected");
    case Cause::Busy:
      return QStringLiteral("another program holds the store; try again when it is done");
    case Cause::Damaged:
      return QStringLiteral("the file is damaged or is not a database");
    case Cause::Other:
      break;
  }
  switch (root.code) {
    case platform::ObjectStoreDamaged:
      return QStringLiteral("the file is damaged");
    case platform::ObjectStoreUnrecognised:
      return QStringLiteral("the file holds another program's data");
    case platform::ObjectStoreIncompatibleModel:
      return QStringLiteral("the file was written by another version of Nivora");
    default:
      break;
  }
  return root.localizedFailureReason.isEmpty() ? root.localizedDescription : root.localizedFailureReason;
}

}  // namespace tool
