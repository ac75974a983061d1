#include <QFile>

#include "Arguments.h"
#include "Subcommands.h"
#include "platform/AddressBookDatabase.h"
#include "platform/VCard.h"

namespace tool {
namespace {

constexpr int exitBookUnwritable = 1;

// Adds the contacts of vCard exports (2.1, 3.0 or 4.0) to the installation's address
// book, as new contacts; one line per contact: its record id and name.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  std::vector<platform::AddressBookPerson> additions;
  for (const QString& path : std::get<Arguments>(read).inputs) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      return Outcome::badArguments(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const std::vector<platform::AddressBookPerson> people = platform::vcard::read(file.readAll());
    if (people.empty()) return Outcome::badArguments(QStringLiteral("%1 holds no vCard").arg(path));
    additions.insert(additions.end(), people.begin(), people.end());
  }
  platform::AddressBookDatabase::Contents after;
  QString error;
  if (!platform::AddressBookDatabase::shared().commit({}, additions, &after, &error))
    return Outcome{exitBookUnwritable, QStringLiteral("the address book was not changed: %1").arg(error)};
  for (const platform::AddressBookPerson& person : additions) out << person.recordID << '\t' << person.compositeName() << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand contactsImportCommand{"contacts import", "FILE.vcf...", &run};

}  // namespace tool
