#pragma once

#include <QSet>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/contacts/AddressBookDatabase.h"
#include "platform/contacts/AddressBookPerson.h"

namespace platform {

// A handle on the installation's address book (see AddressBookDatabase for the files).
// It shows the contacts as of its creation or last revert, plus its own unsaved
// additions and removals; save() merges those into the book as it is then. Without the
// user's permission a handle shows no one and cannot save.
// Safe from any thread (each handle guards its state with mutex_).
class AddressBook {
 public:
  using PersonRef = std::shared_ptr<AddressBookPerson>;
  using ConstPersonRef = std::shared_ptr<const AddressBookPerson>;
  // Called when the book was changed by another program or through another handle.
  // Runs on the address book's watcher thread (a thread of its own with an event loop,
  // never the main thread); the handle has already been reverted to the new contents.
  // A callback must not wait for the main thread while it removes a registration.
  using ExternalChangeCallback = void (*)(AddressBook* addressBook, const QVariantMap& info, void* context);

  static std::unique_ptr<AddressBook> create();
  ~AddressBook();
  AddressBook(const AddressBook&) = delete;
  AddressBook& operator=(const AddressBook&) = delete;

  static AddressBookAuthorizationStatus authorizationStatus();
  // Asks the user once per installation (through the prompt handler, on the main thread)
  // and remembers the answer. The completion runs on the main thread, also when the
  // answer was given before. Needs no handle (none has to read the book first).
  // REQUIRES: the main thread runs its event loop.
  static void requestAccess(std::function<void(bool granted)> completion);
  // The dialog that asks the user; true for "allow". Without one, nobody can answer: the
  // request is refused and asked again next time.
  static void setAccessPromptHandler(std::function<bool()> handler);

  std::vector<ConstPersonRef> allPeople() const;
  ConstPersonRef personWithRecordID(qint32 recordID) const;
  // The person gets its record id when the handle is saved.
  void addRecord(PersonRef person);
  // False when the handle shows no such person.
  bool removeRecord(qint32 recordID);
  bool hasUnsavedChanges() const;
  // Writes the additions and removals; false, with *error, when access was not granted or
  // the file cannot be written (the changes then stay pending).
  bool save(QString* error = nullptr);
  // Drops unsaved changes and shows the book as it is now.
  void revert();

  void registerExternalChangeCallback(ExternalChangeCallback callback, void* context);
  void unregisterExternalChangeCallback(ExternalChangeCallback callback, void* context);

  quint64 serial() const { return serial_; }

 private:
  AddressBook();
  void loadLocked(std::vector<AddressBookPerson> people);  // REQUIRES: mutex_ held

  const quint64 serial_;
  mutable std::mutex mutex_;
  std::vector<ConstPersonRef> people_;  // guarded by mutex_
  std::vector<PersonRef> added_;        // guarded by mutex_
  QSet<qint32> removed_;                // guarded by mutex_
};

}  // namespace platform
