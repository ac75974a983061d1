#include "RecordRowText.h"

#include "account/PhoneNumber.h"
#include "records/VisibleText.h"
#include "records/toolObject.h"

QString recordCallerTitle(const std::optional<QString>& mainCallKey,
                          const AddressBookPeration::PhoneTable& allPeopleForPhone) {
  if (!mainCallKey || mainCallKey->isEmpty() || *mainCallKey == QStringLiteral("(null)")) {
    return QStringLiteral("主叫号码未显示");
  }
  const QString& number = *mainCallKey;
  auto found = allPeopleForPhone.constFind(number);
  if (found == allPeopleForPhone.constEnd())
    found = allPeopleForPhone.constFind(PhoneNumber::normalizedPhoneNumber(number));
  if (found != allPeopleForPhone.constEnd()) return found->name;
  const QString shown = visibleText(number);
  return shown.isEmpty() ? QStringLiteral("主叫号码未显示") : shown;
}

QString recordCallTimeTitle(const std::optional<QString>& callTimeKey) {
  if (!callTimeKey) return QString();
  return toolObject::sharedToolObject().dateConversion(*callTimeKey).value_or(QString());
}
