#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform {

// A property of a contact card the address book does not interpret itself (e-mail,
// address, photo, ...). It is kept as read and written back, so nothing of an imported
// card is lost when the book is saved.
struct VCardProperty {
  QString group;                              // "item1" of "item1.EMAIL", or empty
  QString name;                               // upper case
  QList<QPair<QString, QString>> parameters;  // name (upper case) and value, in order
  QString value;                              // decoded to text, escapes as written
};

// One phone entry: a label and the number exactly as stored (control codes such as
// "**62*...#" included).
struct AddressBookPhone {
  QString label;  // one of the AddressBookLabel texts, a custom text, or empty
  QString value;
  QStringList otherTypes;  // further vCard TYPE values kept as read (PREF, VOICE, ...)
};

// The standard phone labels. Any other text is a custom label.
namespace AddressBookLabel {
inline const QString mobile = QStringLiteral("mobile");
inline const QString iPhone = QStringLiteral("iPhone");
inline const QString home = QStringLiteral("home");
inline const QString work = QStringLiteral("work");
inline const QString main = QStringLiteral("main");
inline const QString homeFax = QStringLiteral("home fax");
inline const QString workFax = QStringLiteral("work fax");
inline const QString otherFax = QStringLiteral("other fax");
inline const QString pager = QStringLiteral("pager");
inline const QString other = QStringLiteral("other");
}  // namespace AddressBookLabel

inline constexpr qint32 kABRecordInvalidID = -1;

// One contact of the address book.
struct AddressBookPerson {
  qint32 recordID = kABRecordInvalidID;  // assigned when first saved; never reused
  QString firstName;
  QString lastName;
  QString middleName;
  QString prefix;
  QString suffix;
  QString formattedName;  // the card's display name as read; empty for a person made here
  QList<AddressBookPhone> phones;
  QList<VCardProperty> otherProperties;

  // The display name: the card's own, else composed from the name parts (family name
  // first and without spaces for CJK names), else the organisation, else "".
  QString compositeName() const;
};

}  // namespace platform
