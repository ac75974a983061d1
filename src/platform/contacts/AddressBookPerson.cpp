#include "platform/contacts/AddressBookPerson.h"

namespace platform {
namespace {

bool hasCjk(const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x3040 && u <= 0x30FF) ||
        (u >= 0xAC00 && u <= 0xD7AF) || c.isSurrogate())
      return true;
  }
  return false;
}

QString joinNonEmpty(const QStringList& parts, const QString& separator) {
  QStringList kept;
  for (const QString& part : parts)
    if (!part.isEmpty()) kept << part;
  return kept.join(separator);
}

// The first component of a structured value, with its escapes resolved.
QString firstComponent(const QString& value) {
  QString component;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    if (c == u';') break;
    if (c == u'\\' && i + 1 < value.size()) {
      const QChar next = value.at(++i);
      component += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
    } else {
      component += c;
    }
  }
  return component;
}

}  // namespace

QString AddressBookPerson::compositeName() const {
  if (!formattedName.isEmpty()) return formattedName;
  if (hasCjk(lastName + firstName + middleName))
    return joinNonEmpty({prefix, lastName + middleName + firstName, suffix}, QStringLiteral(" "));
  const QString composed = joinNonEmpty({prefix, firstName, middleName, lastName, suffix}, QStringLiteral(" "));
  if (!composed.isEmpty()) return composed;
  for (const VCardProperty& property : otherProperties) {
    // ORG is "organisation;unit;...": the organisation names a contact without a name.
    if (property.name == QLatin1String("ORG")) return firstComponent(property.value);
  }
  return {};
}

}  // namespace platform
