// vCard files come from other programs and phone exports, and the address book writes back
// what it read: reading any bytes must not crash, and what is written must read back to the
// same cards, completely (else the book would set its own file aside at the next save).
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/contacts/VCard.h"

namespace {

using platform::AddressBookPerson;

// Every detail of the cards that a write keeps. The display name stands for the card's own
// name: a card without FN is written with its composed name.
QStringList described(const std::vector<AddressBookPerson>& people) {
  QStringList lines;
  for (const AddressBookPerson& person : people) {
    lines << QStringLiteral("card %1|%2|%3|%4|%5|%6|%7")
                 .arg(QString::number(person.recordID), person.lastName, person.firstName, person.middleName,
                      person.prefix, person.suffix, person.compositeName());
    for (const platform::AddressBookPhone& phone : person.phones)
      lines << QStringLiteral(" tel %1|%2|%3").arg(phone.label, phone.value, phone.otherTypes.join(u','));
    for (const platform::VCardProperty& property : person.otherProperties) {
      QStringList parameters;
      for (const auto& [name, value] : property.parameters) parameters << name + u'=' + value;
      lines << QStringLiteral(" %1.%2|%3|%4").arg(property.group, property.name, parameters.join(u';'), property.value);
    }
  }
  return lines;
}

[[noreturn]] void fail(const char* what, const QStringList& expected, const QStringList& actual) {
  std::fprintf(stderr, "%s\nexpected:\n%s\nactual:\n%s\n", what, qPrintable(expected.join(u'\n')),
               qPrintable(actual.join(u'\n')));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::vector<AddressBookPerson> read = platform::vcard::read(input);
  const QByteArray written = platform::vcard::write(read);
  QStringList problems;
  const std::vector<AddressBookPerson> again = platform::vcard::read(written, &problems);
  if (!problems.isEmpty()) fail("the written text does not read completely", {}, problems);
  if (described(again) != described(read)) fail("write then read changed the cards", described(read), described(again));
  return 0;
}
