// Phone numbers come from the user, the address book and the record service. Normalising
// any text must not crash and gives "+" and ASCII digits only; normalising again changes
// nothing; a mobile number is always eleven ASCII digits starting with 1, and one that is
// normalised stays the same number. The digit filters split the text without losing any of it.
#include <cstdint>
#include <cstdlib>

#include "account/PhoneNumber.h"

namespace {

bool onlyPlusAndDigits(const QString& text) {
  for (QChar c : text)
    if (c != u'+' && (c < u'0' || c > u'9')) return false;
  return true;
}

bool elevenDigitsFromOne(const QString& text) {
  if (text.size() != 11 || text.front() != u'1') return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // isMobileNumber compiles its expressions at every call; JIT-compiling them costs more
  // than the whole rest of an execution (fresh executable pages each time), and the
  // interpreter matches the same texts.
  static const bool interpreted = qputenv("QT_ENABLE_REGEXP_JIT", "0");
  (void)interpreted;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  const QString normalised = PhoneNumber::normalizedPhoneNumber(text);
  if (!onlyPlusAndDigits(normalised)) std::abort();
  if (PhoneNumber::normalizedPhoneNumber(normalised) != normalised) std::abort();
  if (PhoneNumber::delete86(normalised) != normalised) std::abort();

  if (PhoneNumber::isMobileNumber(text) && !elevenDigitsFromOne(text)) std::abort();
  if (PhoneNumber::isMobileNumber(normalised)) {
    if (!elevenDigitsFromOne(normalised)) std::abort();
  }
  if (elevenDigitsFromOne(text) && PhoneNumber::normalizedPhoneNumber(text) != text) std::abort();

  const QString withoutDigits = PhoneNumber::filterNumber(text);
  const QString digits = PhoneNumber::filterNumberOther(text);
  if (withoutDigits.size() + digits.size() != text.size()) std::abort();
  if (!PhoneNumber::filterNumberOther(withoutDigits).isEmpty()) std::abort();
  if (PhoneNumber::filterNumber(digits) != QString()) std::abort();
  return 0;
}
