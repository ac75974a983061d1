#include <QSet>

#include "platform/contacts/VCard.h"
#include "platform/contacts/VCardLabels.h"

namespace platform::vcard {
namespace {

QByteArray escaped(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c == u'\\' || c == u';' || c == u',') out += u'\\';
    if (c == u'\n')
      out += QStringLiteral("\\n");
    else if (c != u'\r')
      out += c;
  }
  return out.toUtf8();
}

// A parameter value; quoted when it holds ":" or ";" (a "," separates values of a list).
QByteArray parameterValue(const QString& value) {
  QByteArray utf8 = value.toUtf8().replace('"', '\'');
  return utf8.contains(':') || utf8.contains(';') ? '"' + utf8 + '"' : utf8;
}

// Content lines longer than 75 octets continue on lines that start with a space; a UTF-8
// sequence is never split.
void appendFolded(QByteArray& out, const QByteArray& line) {
  qsizetype position = 0;
  qsizetype limit = 75;
  while (line.size() - position > limit) {
    qsizetype cut = position + limit;
    while (cut > position && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out += line.mid(position, cut - position);
    out += "\r\n ";
    position = cut;
    limit = 74;
  }
  out += line.mid(position);
  out += "\r\n";
}

// A phone's TYPE values alone give back its label only when reading them takes that label
// and leaves exactly the other types: not when another type outranks it (a "CELL" beside
// "home"), nor when the label would be taken from one of the other types (a custom "Foo"
// beside an "X-Foo" of its own). Otherwise the label goes in a grouped X-ABLabel.
bool labelNeedsGroup(const AddressBookPhone& phone) {
  if (phone.label.isEmpty()) return false;
  QStringList types = labels::typesOfLabel(phone.label) + phone.otherTypes;
  return labels::labelOfTypes(types) != phone.label || types != phone.otherTypes;
}

void writePerson(QByteArray& out, const AddressBookPerson& person) {
  appendFolded(out, "BEGIN:VCARD");
  appendFolded(out, "VERSION:3.0");
  appendFolded(out, "N:" + escaped(person.lastName) + ';' + escaped(person.firstName) + ';' +
                        escaped(person.middleName) + ';' + escaped(person.prefix) + ';' + escaped(person.suffix));
  appendFolded(out, "FN:" + escaped(person.compositeName()));
  QSet<QString> usedGroups;
  for (const VCardProperty& property : person.otherProperties) usedGroups.insert(property.group.toLower());
  int nextItem = 1;
  for (const AddressBookPhone& phone : person.phones) {
    const QStringList types = labels::typesOfLabel(phone.label) + phone.otherTypes;
    QByteArray group;
    if (labelNeedsGroup(phone)) {
      while (usedGroups.contains(QStringLiteral("item%1").arg(nextItem))) ++nextItem;
      group = "item" + QByteArray::number(nextItem++) + '.';
    }
    QByteArray line = group + "TEL";
    if (!types.isEmpty()) line += ";TYPE=" + parameterValue(types.join(u','));
    // A phone number is not text: no escapes, only line breaks removed.
    line += ':' + QString(phone.value).remove(u'\r').remove(u'\n').toUtf8();
    appendFolded(out, line);
    if (!group.isEmpty()) appendFolded(out, group + "X-ABLabel:" + escaped(phone.label));
  }
  if (person.recordID != kABRecordInvalidID)
    appendFolded(out, QByteArray(kRecordIdProperty) + ':' + QByteArray::number(person.recordID));
  for (const VCardProperty& property : person.otherProperties) {
    QByteArray line = property.group.isEmpty() ? QByteArray() : property.group.toUtf8() + '.';
    line += property.name.toUtf8();
    for (const auto& [name, value] : property.parameters) line += ';' + name.toUtf8() + '=' + parameterValue(value);
    QString value = property.value;
    value.replace(QLatin1String("\r\n"), QLatin1String("\\n")).replace(u'\n', QLatin1String("\\n")).remove(u'\r');
    appendFolded(out, line + ':' + value.toUtf8());
  }
  appendFolded(out, "END:VCARD");
}

}  // namespace

QByteArray write(const std::vector<AddressBookPerson>& people) {
  QByteArray out;
  for (const AddressBookPerson& person : people) writePerson(out, person);
  return out;
}

}  // namespace platform::vcard
