#include "ServiceTime.h"

#include <QTimeZone>

namespace services::service_time {
namespace {

const QTimeZone& serviceZone() {
  static const QTimeZone zone(8 * 3600);
  return zone;
}

const QString callTimePattern = QStringLiteral("yyyy/MM/dd HH:mm:ss");

}  // namespace

QString callTimeText(const QDateTime& moment) { return moment.toTimeZone(serviceZone()).toString(callTimePattern); }

std::optional<QDateTime> parseCallTime(const QString& text) {
  // Date and time apart: read as a whole in the machine's zone, a skipped hour would not exist.
  if (text.size() != callTimePattern.size() || text.at(10) != u' ') return std::nullopt;
  const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy/MM/dd"));
  const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  const QDateTime parsed(date, time, serviceZone());
  // fromString accepts some variations (signs, spaces); only the exact form round-trips.
  if (callTimeText(parsed) != text) return std::nullopt;
  return parsed;
}

QString logTimeText(const QDateTime& moment) { return moment.toTimeZone(serviceZone()).toString(Qt::ISODateWithMs); }

}  // namespace services::service_time
