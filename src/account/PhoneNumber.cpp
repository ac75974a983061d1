#include "PhoneNumber.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include "platform/env/Log.h"

// The carrier of each mobile number checked is a debug line: off unless asked for
// (QT_LOGGING_RULES="nivora.phonenumber.debug=true"), so that programs which check many
// numbers keep their standard error for what the user must read.
Q_LOGGING_CATEGORY(phoneNumberLog, "nivora.phonenumber", QtInfoMsg)

namespace PhoneNumber {
namespace {

// A whole-text pattern compiled when made (not on its first match), so one shared
// expression is only read by matches from several threads.
QRegularExpression wholeText(const QString& pattern) {
  QRegularExpression expression(QRegularExpression::anchoredPattern(pattern));
  expression.optimize();
  return expression;
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Keeps the decimal digits (keepDigits) or everything else, by code point, so a
// digit outside the basic plane is kept or dropped whole.
QString filterDecimalDigits(const QString& text, bool keepDigits) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const char32_t codePoint = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
    if (QChar::isDigit(codePoint) == keepDigits) out += QStringView(text).mid(i, pair ? 2 : 1);
    if (pair) ++i;
  }
  return out;
}

}  // namespace

QString normalizedPhoneNumber(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (QChar c : text)
    if (c == u'+' || isAsciiDigit(c)) kept += c;
  return delete86(kept);
}

QString delete86(const QString& text) {
  struct Rule {
    const char16_t* prefix;
    qsizetype length;
    qsizetype removed;
  };
  static constexpr Rule rules[] = {{u"+861", 14, 3}, {u"00861", 15, 4}, {u"861", 13, 2}};
  for (const Rule& rule : rules)
    if (text.size() == rule.length && text.startsWith(QString::fromUtf16(rule.prefix))) return text.mid(rule.removed);
  return text;
}

bool isMobileNumber(const QString& text) {
  static const QRegularExpression general = wholeText(QStringLiteral("^1(3[0-9]|5[0-35-9]|8[025-9])\\d{8}$"));
  static const QRegularExpression chinaMobile =
      wholeText(QStringLiteral("^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\\d)\\d{7}$"));
  static const QRegularExpression chinaUnicom = wholeText(QStringLiteral("^1(3[0-2]|5[256]|8[56])\\d{8}$"));
  static const QRegularExpression chinaTelecom = wholeText(QStringLiteral("^1((33|53|8[09])[0-9]|349)\\d{7}$"));
  const auto matches = [&text](const QRegularExpression& expression) { return expression.match(text).hasMatch(); };
  const bool mobile = matches(general) || matches(chinaMobile) || matches(chinaTelecom) || matches(chinaUnicom);
  if (!mobile) return false;
  if (!phoneNumberLog().isDebugEnabled()) return true;
  if (matches(chinaMobile))
    platform::log(QStringLiteral("China Mobile"));
  else if (matches(chinaTelecom))
    platform::log(QStringLiteral("China Telecom"));
  else if (matches(chinaUnicom))
    platform::log(QStringLiteral("China Unicom"));
  else
    platform::log(QStringLiteral("Unknow"));
  return true;
}

QString filterNumber(const QString& text) { return filterDecimalDigits(text, false); }

QString filterNumberOther(const QString& text) { return filterDecimalDigits(text, true); }

}  // namespace PhoneNumber
