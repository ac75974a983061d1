#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <sys/types.h>

namespace testing_support {

// The desktop's address book service (evolution-data-server) as a desktop runs it, for one
// test process: a session bus of its own (dbus-daemon, started here and pointed at by
// DBUS_SESSION_BUS_ADDRESS), the service's programs started on it by bus activation, and
// HOME and the XDG folders in a temporary folder, so nothing reaches the developer's own
// contacts. Contacts are made and changed through the service's client library, as another
// program would. REQUIRES: created before anything in the process has used GLib's session
// bus or home folder. Main thread.
class SystemAddressBookService {
 public:
  // The source every new installation of the service has ("Personal"), the default one.
  static inline const QString personal = QStringLiteral("system-address-book");

  SystemAddressBookService();  // a test failure when the bus or the service does not start
  ~SystemAddressBookService();
  SystemAddressBookService(const SystemAddressBookService&) = delete;
  SystemAddressBookService& operator=(const SystemAddressBookService&) = delete;

  // A vCard 3.0 card with that FN (none when empty) and those numbers.
  static QString card(const QString& fullName, const QStringList& numbers);
  // The contact's id in its source; empty (and a test failure) when the service refused.
  QString addContact(const QString& card, const QString& source = personal);
  // Many at once, as one request.
  bool addContacts(const QStringList& cards, const QString& source = personal);
  // Replaces the contact's card (given without UID; it keeps its id).
  bool changeContact(const QString& uid, const QString& card, const QString& source = personal);
  // A new local address book source with that name; its id.
  QString addSource(const QString& name);
  bool removeSource(const QString& uid);
  // Switches the source off, as the user does in his contacts app (also the built-in one,
  // which cannot be removed).
  bool disableSource(const QString& uid);
  // The FN of every contact of the source, sorted.
  QStringList fullNames(const QString& source = personal);

  struct Library;

 private:
  QTemporaryDir folder_;
  // The bus daemon's pid. Ends with the test process, also one killed at its time limit (the
  // service's programs end with their bus).
  pid_t bus_ = -1;
  std::unique_ptr<Library> library_;
};

}  // namespace testing_support
