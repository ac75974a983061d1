#include <QFile>
#include <QTextStream>
#include <set>
#include <utility>

#include "AddressBookOption.h"
#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "account/PhoneNumber.h"
#include "platform/contacts/AddressBookStore.h"
#include "platform/contacts/VCard.h"

namespace tool {
namespace {

constexpr int exitBookUnwritable = 1;

// What makes two cards the same contact: the name shown and the set of numbers, each
// normalised as the records screen matches callers (an empty number is no number).
using Identity = std::pair<QString, QStringList>;

Identity identityOf(const platform::AddressBookPerson& person) {
  std::set<QString> numbers;
  for (const platform::AddressBookPhone& phone : person.phones) {
    const QString number = PhoneNumber::normalizedPhoneNumber(phone.value);
    if (!number.isEmpty()) numbers.insert(number);
  }
  return {person.compositeName(), QStringList(numbers.begin(), numbers.end())};
}

void warn(QTextStream& err, const QString& text) { err << "nivora-tool: " << lineField(text) << '\n'; }

// Adds the contacts of vCard exports (2.1, 3.0 or 4.0) to the address book of the
// installation (--home, else NIVORA_HOME, else the user's; the desktop's address book or
// the vCard file, see AddressBookOption.h), as new contacts; one line per
// contact added: its record id and name. A card the book already holds (or an earlier card
// of the same import) is not added again, and standard error says so; it also names every
// line of a file that had to be left out or guessed at. Names and problems are written as
// `contacts list` writes its fields, so a line break in a name cannot split its line.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {homeOption, addressBookOption});
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  if (const std::optional<QString> problem = useAddressBook(given)) return Outcome::badArguments(*problem);
  std::vector<platform::AddressBookPerson> cards;
  QStringList warnings;
  for (const QString& path : given.inputs) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      return Outcome::badArguments(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QStringList problems;
    const std::vector<platform::AddressBookPerson> people = platform::vcard::read(file.readAll(), &problems);
    if (people.empty()) return Outcome::badArguments(QStringLiteral("%1 holds no vCard").arg(path));
    for (const QString& problem : problems) warnings << QStringLiteral("%1: %2").arg(path, problem);
    cards.insert(cards.end(), people.begin(), people.end());
  }

  std::set<Identity> held;
  for (const platform::AddressBookPerson& person : platform::AddressBookStore::read()) held.insert(identityOf(person));
  std::vector<platform::AddressBookPerson> additions;
  for (platform::AddressBookPerson& card : cards) {
    if (held.insert(identityOf(card)).second)
      additions.push_back(std::move(card));
    else
      warnings << QStringLiteral("\"%1\" is already in the address book; not added again").arg(card.compositeName());
  }

  QTextStream err(stderr, QIODevice::WriteOnly);
  err.setEncoding(QStringConverter::Utf8);
  for (const QString& warning : warnings) warn(err, warning);
  err.flush();
  if (additions.empty()) return Outcome::done();
  std::vector<platform::AddressBookPerson> after;
  QString error;
  if (!platform::AddressBookStore::commit({}, additions, &after, &error))
    return Outcome{exitBookUnwritable, QStringLiteral("the address book was not changed: %1").arg(error)};
  for (const platform::AddressBookPerson& person : additions)
    out << person.recordID << '\t' << lineField(person.compositeName()) << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand contactsImportCommand{
    "contacts import", "[--home DIR] [--address-book system|file] FILE.vcf...", &run,
    "adds the cards as new contacts (system: to the default address book); one line each: record id, name\n"
    "a card the book already holds (same name and numbers) is not added again\n"
    "exit status 1 when the address book was not changed"};

}  // namespace tool
