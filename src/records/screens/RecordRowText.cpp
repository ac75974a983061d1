#include "RecordRowText.h"

#include "account/PhoneNumber.h"
#include "records/toolObject.h"

QString recordCallerTitle(const std::optional<QString>& mainCallKey, const AddressBookPeration::PhoneTable& allPeopleForPhone) {
  if (!mainCallKey || mainCallKey->isEmpty() || *mainCallKey == QStringLiteral("(null)")) {
    return QStringLiteral("主叫号码未显示");
  }
  const QString& number = *mainCallKey;
  auto found = allPeopleForPhone.constFind(number);
  if (found == allPeopleForPhone.constEnd()) found = allPeopleForPhone.constFind(PhoneNumber::normalizedPhoneNumber(number));
  if (found != allPeopleForPhone.constEnd()) return found->name;
  const QString shown = visibleCallerText(number);
  return shown.isEmpty() ? QStringLiteral("主叫号码未显示") : shown;
}

QString visibleCallerText(const QString& mainCallKey) {
  QString shown;
  shown.reserve(mainCallKey.size());
  // By code point: format characters also lie outside the basic plane (the tags U+E0001-E007F).
  for (const char32_t c : mainCallKey.toUcs4()) {
    switch (QChar::category(c)) {
      case QChar::Other_Control:
      case QChar::Other_Format:
      case QChar::Separator_Line:
      case QChar::Separator_Paragraph:
        continue;
      default:
        shown += QStringView(QChar::fromUcs4(c));
    }
  }
  return shown;
}

QString recordCallTimeTitle(const std::optional<QString>& callTimeKey) {
  if (!callTimeKey) return QString();
  return toolObject::sharedToolObject().dateConversion(*callTimeKey).value_or(QString());
}
