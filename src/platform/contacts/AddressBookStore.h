#pragma once

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "platform/contacts/AddressBookPerson.h"

namespace platform {

// Where the address book's contacts live: the desktop's address book (SystemAddressBook)
// or the vCard file inside the installation home (AddressBookDatabase).
enum class AddressBookKind { System, File };

// The store behind every address book handle of the process, chosen once: the kind the
// program was started with (--address-book), else NIVORA_ADDRESS_BOOK, else the installation's setting
// "AddressBookKind" ("system" or "file"), else the system's address book when its service
// answers on the session bus with an enabled address book, else the file. The choice and
// why are logged once. The access answer stays in the file's state either way.
// Safe from any thread.
class AddressBookStore {
 public:
  static inline const QString settingKey = QStringLiteral("AddressBookKind");

  // "system" or "file"; nothing for any other text.
  static std::optional<AddressBookKind> kindNamed(const QString& name);
  static QString nameOf(AddressBookKind kind);

  // The kind the program was started with. REQUIRES: before the first kind().
  static void request(AddressBookKind kind);
  // The choice goes unlogged (a command-line tool whose standard error is its own).
  // REQUIRES: before the first kind().
  static void keepChoiceUnlogged();
  // The kind in use; the first call decides (which may ask the session bus).
  static AddressBookKind kind();

  static std::vector<AddressBookPerson> read();
  // As AddressBookDatabase::commit: removals by record id, additions get their ids in place,
  // *after the contacts then; false, with *error, when the store was not changed as asked.
  static bool commit(const QSet<qint32>& removals, std::vector<AddressBookPerson>& additions,
                     std::vector<AddressBookPerson>* after, QString* error);
  // Whether another program changed the contacts since the last call (for the watcher).
  static bool takeUnreportedChange();
};

}  // namespace platform
