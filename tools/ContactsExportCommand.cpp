#include "AddressBookOption.h"
#include "Arguments.h"
#include "Subcommands.h"
#include "platform/contacts/AddressBookStore.h"
#include "platform/contacts/VCard.h"

namespace tool {
namespace {

// Every contact of the address book of the installation (--home, else NIVORA_HOME, else the
// user's; the desktop's address book or the vCard file, see AddressBookOption.h) as vCard 3.0
// on standard output, in the book's order, without the app's record ids: a file that
// `contacts import` reads into the other address book as new contacts.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption, addressBookOption}, Inputs::None);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (const std::optional<QString> problem = useAddressBook(given)) return Outcome::badArguments(*problem);
  std::vector<platform::AddressBookPerson> people = platform::AddressBookStore::read();
  for (platform::AddressBookPerson& person : people) person.recordID = platform::kABRecordInvalidID;
  out << QString::fromUtf8(platform::vcard::write(people));
  return Outcome::done();
}

}  // namespace

const Subcommand contactsExportCommand{"contacts export", "[--home DIR] [--address-book system|file]", &run,
                                       "every contact as vCard 3.0 on standard output, for contacts import"};

}  // namespace tool
