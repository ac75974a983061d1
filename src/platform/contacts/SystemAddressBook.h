#pragma once

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/contacts/AddressBookPerson.h"

namespace platform {

// The desktop's address book (evolution-data-server, the one GNOME Contacts and the phone
// apps of Linux handsets keep): the contacts of every enabled address book source, held in
// memory as the sources' book views report them, also when another program changes them.
// Record ids come from SystemContactIDs. The library's work runs on a thread of its own,
// with a GLib main context of its own, so no caller's loop has to run for it and a large
// book is read without the main thread. Nothing is read before the first read() (the
// access prompt comes first). Safe from any thread.
class SystemAddressBook {
 public:
  static SystemAddressBook& shared();

  // Whether a registry of the service answers on the session bus and lists at least one
  // enabled address book source; *reason says what was found, one line.
  static bool available(QString* reason);

  // The contacts of every enabled source, ordered by record id. The first call connects
  // and waits until every source has been read once (or failed, which the log says).
  std::vector<AddressBookPerson> read();
  // Removes contacts (by record id) and adds the additions to the user's default address
  // book source; the additions get their record ids in place and *after the contacts as
  // they are then. False, with *error, when the service refused a change or is not there.
  bool commit(const QSet<qint32>& removals, std::vector<AddressBookPerson>& additions,
              std::vector<AddressBookPerson>* after, QString* error);
  // Whether another program changed the contacts since the last call; notes it as told.
  bool takeUnreportedChange();
  // Called on the book's own thread after each such change; it must not wait for a read.
  void setChangeHandler(std::function<void()> handler);

  struct Impl;

 private:
  SystemAddressBook();
  static void stopAtExit();
  Impl* impl_;  // never destroyed: its thread is stopped with the application object
};

}  // namespace platform
