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
  // SQLite's extended result code when SQLite refused something, else 0: the platform's
  // detail, for the log and for waiting out a busy file. Set with setSqliteCode().
  int sqliteCode = 0;

  // What stopped the store, in terms its user can act on, so that nothing above the
  // platform needs SQLite's codes to tell a full disk from a write-protected or damaged file.
  enum class Cause { DiskFull, WriteProtected, Damaged, Busy, Other };
  // What this error itself says stopped the store; Other when it says nothing.
  Cause ownCause = Cause::Other;

  // This error's own cause, else that of the first error it wraps that has one.
  Cause cause() const;
  // Keeps SQLite's code and the cause it stands for.
  void setSqliteCode(int code);

  // "Error Domain=<domain> Code=<code> "<description>""
  QString description() const;
  // The details as one text: {localizedDescription=...; localizedFailureReason=...; underlyingError=...}
  QString userInfoDescription() const;
};

inline constexpr char kObjectStoreErrorDomain[] = "NivoraObjectStore";

enum ObjectStoreErrorCode : int {
  ObjectStoreCannotOpen = 1,         // the file cannot be opened or is not an SQLite database
  ObjectStoreIncompatibleModel = 2,  // the store was written with another model
  ObjectStoreUnrecognised = 3,       // an SQLite file holding tables of something else
  ObjectStoreSqlFailed = 4,          // SQLite refused a statement (reason holds its message)
  ObjectStoreUnknownEntity = 5,
  ObjectStoreUnknownAttribute = 6,
  ObjectStoreNoStore = 7,  // the coordinator has no store added
  ObjectStoreDamaged = 8,  // an SQLite file of the model whose pages fail SQLite's check
};

ObjectStoreError makeObjectStoreError(ObjectStoreErrorCode code, const QString& description,
                                      const QString& failureReason = {});

}  // namespace platform
