#include "platform/contacts/VCardLabels.h"

#include <QHash>

#include "platform/contacts/AddressBookPerson.h"

namespace platform::vcard::labels {

QStringList typesOfLabel(const QString& label) {
  static const QHash<QString, QStringList> standard{
      {AddressBookLabel::mobile, {QStringLiteral("CELL")}},
      {AddressBookLabel::iPhone, {QStringLiteral("CELL"), QStringLiteral("IPHONE")}},
      {AddressBookLabel::home, {QStringLiteral("HOME")}},
      {AddressBookLabel::work, {QStringLiteral("WORK")}},
      {AddressBookLabel::main, {QStringLiteral("MAIN")}},
      {AddressBookLabel::homeFax, {QStringLiteral("HOME"), QStringLiteral("FAX")}},
      {AddressBookLabel::workFax, {QStringLiteral("WORK"), QStringLiteral("FAX")}},
      {AddressBookLabel::otherFax, {QStringLiteral("FAX")}},
      {AddressBookLabel::pager, {QStringLiteral("PAGER")}},
      {AddressBookLabel::other, {QStringLiteral("OTHER")}},
  };
  return standard.value(label);
}

QString labelOfAppleText(const QString& text) {
  static const QHash<QString, QString> standard{
      {QStringLiteral("_$!<Mobile>!$_"), AddressBookLabel::mobile},
      {QStringLiteral("_$!<Home>!$_"), AddressBookLabel::home},
      {QStringLiteral("_$!<Work>!$_"), AddressBookLabel::work},
      {QStringLiteral("_$!<Main>!$_"), AddressBookLabel::main},
      {QStringLiteral("_$!<HomeFAX>!$_"), AddressBookLabel::homeFax},
      {QStringLiteral("_$!<WorkFAX>!$_"), AddressBookLabel::workFax},
      {QStringLiteral("_$!<OtherFAX>!$_"), AddressBookLabel::otherFax},
      {QStringLiteral("_$!<Pager>!$_"), AddressBookLabel::pager},
      {QStringLiteral("_$!<Other>!$_"), AddressBookLabel::other},
  };
  // Unwrapped until nothing is left to unwrap: the label is written back as plain text, so
  // a wrapped result would read differently next time.
  QString label = text;
  for (;;) {
    if (const auto it = standard.find(label); it != standard.end()) return *it;
    if (label.size() < 8 || !label.startsWith(QLatin1String("_$!<")) || !label.endsWith(QLatin1String(">!$_")))
      return label;
    label = label.mid(4, label.size() - 8);
  }
}

void removeTypes(QStringList& types, const QStringList& taken) {
  for (const QString& type : taken) {
    for (qsizetype i = 0; i < types.size(); ++i) {
      if (types[i].compare(type, Qt::CaseInsensitive) == 0) {
        types.removeAt(i);
        break;
      }
    }
  }
}

QString labelOfTypes(QStringList& types) {
  auto has = [&](const char* type) { return types.contains(QLatin1String(type), Qt::CaseInsensitive); };
  QString label;
  if (has("IPHONE"))
    label = AddressBookLabel::iPhone;
  else if (has("CELL"))
    label = AddressBookLabel::mobile;
  else if (has("FAX"))
    label = has("HOME")   ? AddressBookLabel::homeFax
            : has("WORK") ? AddressBookLabel::workFax
                          : AddressBookLabel::otherFax;
  else if (has("PAGER"))
    label = AddressBookLabel::pager;
  else if (has("MAIN"))
    label = AddressBookLabel::main;
  else if (has("HOME"))
    label = AddressBookLabel::home;
  else if (has("WORK"))
    label = AddressBookLabel::work;
  else if (has("OTHER"))
    label = AddressBookLabel::other;
  if (!label.isEmpty()) {
    removeTypes(types, typesOfLabel(label));
    return label;
  }
  // Android and others write a custom label as an extension type: "X-Nivora".
  for (qsizetype i = 0; i < types.size(); ++i) {
    if (!types[i].startsWith(QLatin1String("X-"), Qt::CaseInsensitive)) continue;
    label = labelOfAppleText(types[i].mid(2));
    if (!label.isEmpty()) {
      types.removeAt(i);
      return label;
    }
  }
  return {};
}

}  // namespace platform::vcard::labels
