#include "RefreshTitle.h"

#include <unicode/smpdtfmt.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

#include <QLocale>
#include <QTimeZone>
#include <memory>

#include "platform/Log.h"

namespace {

// The device's zone as ICU knows it; a zone ICU does not know is taken at its offset at
// that moment.
std::unique_ptr<icu::TimeZone> deviceZone(const QDateTime& moment) {
  const QByteArray id = QTimeZone::systemTimeZoneId();
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.toStdString())));
  if (*zone != icu::TimeZone::getUnknown()) return zone;
  return std::make_unique<icu::SimpleTimeZone>(QTimeZone::systemTimeZone().offsetFromUtc(moment) * 1000,
                                               icu::UnicodeString::fromUTF8(id.toStdString()));
}

}  // namespace

QString lastRefreshTitle(const QDateTime& moment) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(UNICODE_STRING_SIMPLE("MMM d, h:mm:ss a"), icu::Locale(QLocale().name().toLatin1().constData()),
                               status);
  if (U_FAILURE(status)) {
    // Only a broken ICU installation lands here; the moment in Qt's form stands in.
    platform::log(QStringLiteral("refresh title: ICU date format failed: %1").arg(QString::fromLatin1(u_errorName(status))));
    return QStringLiteral("上次刷新时间 ") + QLocale().toString(moment.toLocalTime(), QLocale::ShortFormat);
  }
  format.adoptTimeZone(deviceZone(moment).release());
  icu::UnicodeString text;
  format.format(static_cast<UDate>(moment.toMSecsSinceEpoch()), text);
  return QStringLiteral("上次刷新时间 ") + QString::fromUtf16(text.getBuffer(), text.length());
}
