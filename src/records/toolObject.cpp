#include "toolObject.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <limits>
#include <memory>

#include "DeviceZone.h"
#include "platform/env/Environment.h"
#include "platform/env/Log.h"

namespace {

// The service's zone: mainland China, 8 hours east of UTC, no daylight saving.
constexpr int32_t serviceZoneOffsetMs = 8 * 3600 * 1000;
constexpr double oneDay = 86400;
constexpr double sixDays = 518400;
// Longer texts are never call times; the bound also keeps ICU's 32-bit lengths safe.
constexpr qsizetype longestCallTime = 64;

std::unique_ptr<icu::TimeZone> serviceZone() {
  return std::make_unique<icu::SimpleTimeZone>(serviceZoneOffsetMs, UNICODE_STRING_SIMPLE("GMT+08:00"));
}

bool succeeded(UErrorCode status, const char* what) {
  if (U_SUCCESS(status)) return true;
  platform::log(
      QStringLiteral("toolObject: %1 failed: %2").arg(QLatin1String(what), QLatin1String(u_errorName(status))));
  return false;
}

icu::UnicodeString toIcu(const QString& text) {
  return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.constData()), static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString& text) { return QString::fromUtf16(text.getBuffer(), text.length()); }

// The call-time formatter: Gregorian, ASCII digits (a fixed machine format, so the
// POSIX locale rather than the device's), strict in every field and in its literals.
std::unique_ptr<icu::SimpleDateFormat> makeCallTimeFormat() {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(UNICODE_STRING_SIMPLE("yyyy/MM/dd HH:mm:ss"),
                                                        icu::Locale("en_US_POSIX"), status);
  if (!succeeded(status, "call-time format")) return nullptr;
  format->adoptTimeZone(serviceZone().release());
  format->setLenient(false);
  for (UDateFormatBooleanAttribute attribute :
       {UDAT_PARSE_ALLOW_WHITESPACE, UDAT_PARSE_ALLOW_NUMERIC, UDAT_PARSE_PARTIAL_LITERAL_MATCH,
        UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH})
    format->setBooleanAttribute(attribute, false, status);
  if (!succeeded(status, "call-time format attributes")) return nullptr;
  return format;
}

std::unique_ptr<icu::Calendar> makeServiceCalendar(const char* locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(
      icu::Calendar::createInstance(serviceZone().release(), icu::Locale(locale), status));
  if (!succeeded(status, locale)) return nullptr;
  return calendar;
}

// The formatter and calendars are built once per thread: building one costs tens of
// microseconds, and ICU's are not safe to share between threads. None of them depends
// on the device's settings, so nothing stale is ever kept. Null if ICU failed (logged).
icu::SimpleDateFormat* callTimeFormat() {
  thread_local const std::unique_ptr<icu::SimpleDateFormat> format = makeCallTimeFormat();
  return format.get();
}

// The Chinese calendar in the service's zone; its days run from midnight to midnight like civil days.
icu::Calendar* serviceChineseCalendar() {
  thread_local const std::unique_ptr<icu::Calendar> calendar = makeServiceCalendar("en_US_POSIX@calendar=chinese");
  return calendar.get();
}

icu::Calendar* serviceGregorianCalendar() {
  thread_local const std::unique_ptr<icu::Calendar> calendar = makeServiceCalendar("en_US_POSIX@calendar=gregorian");
  return calendar.get();
}

// A call time and its canonical text; nothing unless the whole text parses.
struct CallTime {
  UDate moment;
  QString text;
};

// The text with every field but the year zero-padded to two digits; nothing unless the
// whole text is "yyyy/M/d H:m:s" with ASCII digits, one or two in each of those fields.
// ICU's strict parser takes a single digit in some fields of this pattern and not in
// others, so the shape is settled here and ICU sees only the padded form.
std::optional<QString> paddedCallTime(const QString& text) {
  thread_local const QRegularExpression shape(
      QStringLiteral("\\A([0-9]{4})/([0-9]{1,2})/([0-9]{1,2}) ([0-9]{1,2}):([0-9]{1,2}):([0-9]{1,2})\\z"));
  const QRegularExpressionMatch match = shape.match(text);
  if (!match.hasMatch()) return std::nullopt;
  QString padded = match.captured(1);
  const char16_t separators[] = {u'/', u'/', u' ', u':', u':'};
  for (int field = 2; field <= 6; ++field) {
    padded += QChar(separators[field - 2]);
    padded += match.capturedView(field).toString().rightJustified(2, u'0');
  }
  return padded;
}

std::optional<CallTime> readCallTime(const QString& text) {
  if (text.isEmpty() || text.size() > longestCallTime) return std::nullopt;
  const std::optional<QString> padded = paddedCallTime(text);
  if (!padded) return std::nullopt;
  icu::SimpleDateFormat* format = callTimeFormat();
  if (!format) return std::nullopt;
  const icu::UnicodeString input = toIcu(*padded);
  icu::ParsePosition position(0);
  const UDate moment = format->parse(input, position);
  if (position.getErrorIndex() != -1 || position.getIndex() != input.length()) return std::nullopt;
  icu::UnicodeString canonical;
  format->format(moment, canonical);
  // A date that does not exist (the 30th of February, a day the calendar skipped) must not
  // come back as a neighbouring day: the moment has to name exactly the fields given.
  if (fromIcu(canonical) != *padded) return std::nullopt;
  return CallTime{moment, *padded};
}

// Midnight, in the service's zone, of the day holding the moment, found in the Chinese calendar.
std::optional<UDate> startOfDay(UDate moment) {
  // The Chinese calendar's arithmetic is astronomical and slow (about 0.1 ms), while
  // every day of a fixed zone is exactly one day long: the last day found answers for
  // every moment within it.
  constexpr UDate dayMs = oneDay * 1000;
  thread_local std::optional<UDate> lastStart;
  if (lastStart && moment >= *lastStart && moment < *lastStart + dayMs) return lastStart;
  icu::Calendar* calendar = serviceChineseCalendar();
  if (!calendar) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(moment, status);
  for (UCalendarDateFields field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND})
    calendar->set(field, 0);
  const UDate start = calendar->getTime(status);
  if (!succeeded(status, "start of day")) return std::nullopt;
  lastStart = start;
  return start;
}

std::optional<int> weekdayNumber(UDate moment) {
  icu::Calendar* calendar = serviceGregorianCalendar();
  if (!calendar) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  calendar->setTime(moment, status);
  const int32_t number = calendar->get(UCAL_DAY_OF_WEEK, status);
  if (!succeeded(status, "weekday")) return std::nullopt;
  return number;
}

UDate toUDate(const QDateTime& moment) { return static_cast<UDate>(moment.toMSecsSinceEpoch()); }

}  // namespace

toolObject& toolObject::sharedToolObject() {
  static toolObject shared;
  return shared;
}

std::optional<QString> toolObject::formattingDate(const QString& callTime) const {
  const std::optional<CallTime> read = readCallTime(callTime);
  if (!read) return std::nullopt;
  return read->text;
}

std::optional<QDateTime> toolObject::callMoment(const QString& callTime) const {
  const std::optional<CallTime> read = readCallTime(callTime);
  if (!read) return std::nullopt;
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(read->moment), QTimeZone(serviceZoneOffsetMs / 1000));
}

std::optional<QString> toolObject::dateConversion(const QString& callTime) const {
  const std::optional<CallTime> read = readCallTime(callTime);
  if (!read) return std::nullopt;
  const std::optional<UDate> todayStart = startOfDay(toUDate(platform::Environment::current().now()));
  if (!todayStart) return std::nullopt;
  const double sinceTodayStart = (read->moment - *todayStart) / 1000.0;
  const QString timeOfDay = read->text.section(u' ', -1);
  if (sinceTodayStart >= 0 && sinceTodayStart < oneDay) return QStringLiteral("今天 ") + timeOfDay;
  if (sinceTodayStart >= -oneDay && sinceTodayStart < 0) return QStringLiteral("昨天 ") + timeOfDay;
  if (sinceTodayStart >= -sixDays && sinceTodayStart < -oneDay) {
    const std::optional<int> number = weekdayNumber(read->moment);
    const std::optional<QString> name = number ? weekday(*number) : std::nullopt;
    if (!name) return std::nullopt;
    return *name + timeOfDay;
  }
  return read->text;
}

std::optional<QString> toolObject::weekday(int weekday) const {
  static const char16_t* const names[] = {u"周日 ", u"周一 ", u"周二 ", u"周三 ", u"周四 ", u"周五 ", u"周六 "};
  if (weekday < 1 || weekday > 7) return std::nullopt;
  return QString::fromUtf16(names[weekday - 1]);
}

double toolObject::ToDayTime(const std::optional<QDateTime>& moment) const {
  const QDateTime of = moment ? *moment : platform::Environment::current().now();
  const std::optional<UDate> start = startOfDay(toUDate(of));
  // Only a broken ICU installation lands here; the log says so, the moment itself stands in.
  return (start ? *start : toUDate(of)) / 1000.0;
}

QString toolObject::calculateCallDateStartTime(const QDateTime& start, const QDateTime& andEnd) const {
  const double seconds = (toUDate(andEnd) - toUDate(start)) / 1000.0;
  constexpr double longest = std::numeric_limits<int32_t>::max();
  const double magnitude = std::fabs(std::trunc(seconds));
  const int total = magnitude >= longest ? static_cast<int>(longest) : static_cast<int>(magnitude);
  const int hours = total / 3600;
  const int minutes = total % 3600 / 60;
  const int secondsLeft = total % 3600 % 60;
  if (hours >= 1) return QString::asprintf("%d小时%d分钟%d秒", hours, minutes, secondsLeft);
  if (minutes >= 1) return QString::asprintf("%d分钟%d秒", minutes, secondsLeft);
  return QString::asprintf("%d秒", secondsLeft);
}

QString toolObject::calculateCallDateLength(const QDateTime& moment) const {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(UNICODE_STRING_SIMPLE("yyyy-MM-dd HH:mm:ss"),
                               icu::Locale(QLocale().name().toLatin1().constData()), status);
  if (!succeeded(status, "call-date format")) return QString();
  format.adoptTimeZone(deviceZone(moment).release());
  icu::UnicodeString text;
  format.format(toUDate(moment), text);
  return fromIcu(text);
}
