#include "RecordSearch.h"

#include "RecordRowText.h"
#include "account/PhoneNumber.h"

namespace {

QString digitsOf(const QString& text) {
  QString digits;
  digits.reserve(text.size());
  for (QChar c : text)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits;
}

bool isNumberText(const QString& text) {
  static const QString separators = QStringLiteral(" -+().");
  bool anyDigit = false;
  for (QChar c : text) {
    if (c >= u'0' && c <= u'9') {
      anyDigit = true;
    } else if (!separators.contains(c) && !c.isSpace()) {
      return false;
    }
  }
  return anyDigit;
}

}  // namespace

RecordSearch::RecordSearch(const QString& text) : text_(text.trimmed()) {
  if (isNumberText(text_)) {
    digits_ = digitsOf(text_);
    normalisedDigits_ = digitsOf(PhoneNumber::normalizedPhoneNumber(text_));
  }
}

bool RecordSearch::matches(const QString& caller, const AddressBookPeration::PhoneTable& allPeopleForPhone) const {
  if (isEmpty()) return true;
  if (!digits_.isEmpty()) {
    if (digitsOf(caller).contains(digits_)) return true;
    if (digitsOf(PhoneNumber::normalizedPhoneNumber(caller)).contains(normalisedDigits_)) return true;
  }
  return recordCallerTitle(caller, allPeopleForPhone).contains(text_, Qt::CaseInsensitive);
}

QStringList RecordSearch::matchingCallers(const QStringList& callers,
                                          const AddressBookPeration::PhoneTable& allPeopleForPhone) const {
  QStringList found;
  for (const QString& caller : callers)
    if (matches(caller, allPeopleForPhone)) found << caller;
  return found;
}
