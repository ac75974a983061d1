#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "platform/contacts/AddressBookDatabase.h"

namespace tool {
namespace {

// What the address book of the installation (--home, else NIVORA_HOME, else the user's)
// holds, as the app reads it: one contact a line, its name, then its numbers, separated by
// tabs, in the book's order.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption}, Inputs::None);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (const std::optional<QString> problem = useInstallationHome(given)) return Outcome::badArguments(*problem);
  for (const platform::AddressBookPerson& person : platform::AddressBookDatabase::shared().read().people) {
    QStringList line{lineField(person.compositeName())};
    for (const platform::AddressBookPhone& phone : person.phones) line << lineField(phone.value);
    out << line.join(u'\t') << '\n';
  }
  return Outcome::done();
}

}  // namespace

const Subcommand contactsListCommand{"contacts list", "[--home DIR]", &run};

}  // namespace tool
