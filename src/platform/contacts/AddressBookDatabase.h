#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <mutex>
#include <vector>

#include "platform/contacts/AddressBookPerson.h"

namespace platform {

enum class AddressBookAuthorizationStatus { NotDetermined, Denied, Authorized };

// The installation's contacts: the vCard file Library/AddressBook/Contacts.vcf under the
// installation home, and the address book's own state beside it (the next record id,
// the user's answer to the access prompt). One per process; every read and every
// read-modify-write of the files happens under one lock, so handles on several threads
// never lose each other's saves. Safe from any thread.
class AddressBookDatabase {
 public:
  static AddressBookDatabase& shared();

  static QString contactsFilePath();

  struct Contents {
    std::vector<AddressBookPerson> people;  // in file order
    QByteArray fingerprint;                 // of the file content they were read from
  };

  // The contacts as the file holds them now. Cards without a usable record id (written
  // by another program) get new ids, which are written back at once so they stay stable.
  // A file that cannot be opened reads as empty and is never written over.
  Contents read();

  // Applies removals (by record id) and additions to the file's current content and
  // writes it as vCard 3.0; the additions get their record ids in place. Ids are never
  // reused. False, with *error, when the file cannot be read or written.
  //
  // The book is never written over content it did not read completely (a damaged or cut
  // card, text that is no vCard): before the first such write the original is set aside,
  // byte for byte, as Contacts.vcf.unreadable-<time> beside it, and the log says why.
  bool commit(const QSet<qint32>& removals, std::vector<AddressBookPerson>& additions, Contents* after, QString* error);

  // For the change watcher: whether the file now holds content that no observer has been
  // told of yet (its own writes are told through their handles); notes it as told.
  bool takeUnreportedChange();

  AddressBookAuthorizationStatus authorizationStatus();
  void setAuthorizationStatus(AddressBookAuthorizationStatus status);

 private:
  struct State {
    qint32 nextRecordID = 1;
    AddressBookAuthorizationStatus authorization = AddressBookAuthorizationStatus::NotDetermined;
  };
  // REQUIRES: stateMutex_ held.
  State loadStateLocked();
  bool saveStateLocked(const State& state, QString* error);
  // REQUIRES: mutex_ held, for all below.
  // *openError is set when the file exists but cannot be opened.
  QByteArray readFileLocked(QByteArray* fingerprint, QString* openError = nullptr);
  // The cards of the content with that fingerprint; parsed once for as long as the file
  // holds it (every handle reads the whole book, and launch creates several).
  std::vector<AddressBookPerson> parseLocked(const QByteArray& content, const QByteArray& fingerprint);
  bool assignMissingIdsLocked(std::vector<AddressBookPerson>& people, State& state);
  // Sets `content` aside when its parse had problems; false, with *error, when it cannot.
  // REQUIRES: `content` was parsed last.
  bool setAsideIfIncompleteLocked(const QByteArray& content, const QByteArray& fingerprint, QString* error);
  bool writeFileLocked(const QByteArray& content, QString* error);
  void noteWrittenLocked(const QByteArray& before, const QByteArray& after);

  std::mutex mutex_;
  // The state file alone, so asking for the access answer never waits for a parse of the
  // book. Taken after mutex_ when both are held.
  std::mutex stateMutex_;
  bool reportedKnown_ = false;                   // guarded by mutex_
  QByteArray reported_;                          // guarded by mutex_: fingerprint of the content observers know
  QByteArray parsedFingerprint_;                 // guarded by mutex_
  std::vector<AddressBookPerson> parsedPeople_;  // guarded by mutex_: the cards of that content
  QStringList parsedProblems_;                   // guarded by mutex_: what its read had to guess or leave out
  QByteArray setAsideFingerprint_;               // guarded by mutex_: of the last content set aside
};

}  // namespace platform
