#pragma once

#include <QString>
#include <memory>

namespace platform {

// An error of the object store, in the form the app logs it: a domain, a code and the
// details (description, failure reason, the underlying error it wraps).
struct ObjectStoreError {
  QString domain;
  int code = 0;
  QString localizedDescription;
  QString localizedFailureReason;  // empty when there is none
  std::shared_ptr<const ObjectStoreError> underlyingError;
  // SQLite's extended result code when SQLite refused something, else 0. Tells a full
  // disk (SQLITE_FULL) or a read-only file (SQLITE_READONLY) from damage (SQLITE_CORRUPT).
  int sqliteCode = 0;

  // What stopped the store, as its user can act on it: read from the SQLite code of this
  // error, else of the first error it wraps that has one.
  enum class Cause { DiskFull, WriteProtected, Damaged, Busy, Other };
  Cause cause() const;

  // "Error Domain=<domain> Code=<code> "<description>""
  QString description() const;
  // The details as one text: {localizedDescription=...; localizedFailureReason=...; underlyingError=...}
  QString userInfoDescription() const;
};

inline constexpr char kObjectStoreErrorDomain[] = "NivoraObjectStore";

enum ObjectStoreErrorCode : int {
  ObjectStoreCannotOpen = 1,          // the file cannot be opened or is not an SQLite database
  ObjectStoreIncompatibleModel = 2,   // the store was written with another model
  ObjectStoreUnrecognised = 3,        // an SQLite file holding tables of something else
  ObjectStoreSqlFailed = 4,           // SQLite refused a statement (reason holds its message)
  ObjectStoreUnknownEntity = 5,
  ObjectStoreUnknownAttribute = 6,
  ObjectStoreNoStore = 7,             // the coordinator has no store added
  ObjectStoreDamaged = 8,             // an SQLite file of the model whose pages fail SQLite's check
};

ObjectStoreError makeObjectStoreError(ObjectStoreErrorCode code, const QString& description,
                                      const QString& failureReason = {});

}  // namespace platform
