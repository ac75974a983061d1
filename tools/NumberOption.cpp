#include "NumberOption.h"

#include "account/AccountKeys.h"
#include "account/PhoneNumber.h"

namespace tool {

std::variant<QString, Outcome> numberToUse(const Arguments& given) {
  if (given.options.contains(numberOption)) {
    const QString typed = given.options.value(numberOption);
    const QString number = PhoneNumber::normalizedPhoneNumber(typed);
    if (!PhoneNumber::isMobileNumber(number))
      return Outcome::badArguments(QStringLiteral("--number needs a mobile number, not \"%1\"").arg(typed));
    return number;
  }
  const QString registered = AccountKeys::loginPhoneNumber.value();
  if (registered.isEmpty())
    return Outcome{exitNotRegistered, QStringLiteral("no number is registered; give --number N")};
  return registered;
}

}  // namespace tool
