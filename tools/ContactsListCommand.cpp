#include "AddressBookOption.h"
#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "platform/contacts/AddressBookStore.h"

namespace tool {
namespace {

// What the address book of the installation (--home, else NIVORA_HOME, else the user's)
// holds, as the app reads it (the desktop's address book or the vCard file, see
// AddressBookOption.h): one contact a line, its name, then its numbers, separated by tabs,
// in the book's order.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption, addressBookOption}, Inputs::None);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (const std::optional<QString> problem = useAddressBook(given)) return Outcome::badArguments(*problem);
  for (const platform::AddressBookPerson& person : platform::AddressBookStore::read()) {
    QStringList line{lineField(person.compositeName())};
    for (const platform::AddressBookPhone& phone : person.phones) line << lineField(phone.value);
    out << line.join(u'\t') << '\n';
  }
  return Outcome::done();
}

}  // namespace

const Subcommand contactsListCommand{"contacts list", "[--home DIR] [--address-book system|file]", &run,
                                     "one contact a line: its name, then its numbers, tab-separated\n"
                                     "--address-book: the desktop's address book or the installation's vCard file\n"
                                     "(default: as the app chooses: NIVORA_ADDRESS_BOOK, else the setting\n"
                                     "AddressBookKind, else system when its service answers on the session bus)"};

}  // namespace tool
