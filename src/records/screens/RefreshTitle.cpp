#include "RefreshTitle.h"

#include <unicode/smpdtfmt.h>

#include <QLocale>

#include "platform/env/Log.h"
#include "records/DeviceZone.h"

QString lastRefreshTitle(const QDateTime& moment) {
  UErrorCode status = U_ZERO_ERROR;
  icu::SimpleDateFormat format(UNICODE_STRING_SIMPLE("MMM d, h:mm:ss a"),
                               icu::Locale(QLocale().name().toLatin1().constData()), status);
  if (U_FAILURE(status)) {
    // Only a broken ICU installation lands here; the moment in Qt's form stands in.
    platform::log(
        QStringLiteral("refresh title: ICU date format failed: %1").arg(QString::fromLatin1(u_errorName(status))));
    return QStringLiteral("上次刷新时间 ") + QLocale().toString(moment.toLocalTime(), QLocale::ShortFormat);
  }
  format.adoptTimeZone(deviceZone(moment).release());
  icu::UnicodeString text;
  format.format(static_cast<UDate>(moment.toMSecsSinceEpoch()), text);
  return QStringLiteral("上次刷新时间 ") + QString::fromUtf16(text.getBuffer(), text.length());
}
