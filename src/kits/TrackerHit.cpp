#include "TrackerHit.h"

#include <QUrl>

namespace kits {

TrackerHit TrackerHitBuilder::createEventWithCategory(const QString& category, const QString& action,
                                                      const QString& label, std::optional<qint64> value) {
  TrackerHit hit{
      {QStringLiteral("t"), QStringLiteral("event")}, {QStringLiteral("ec"), category}, {QStringLiteral("ea"), action}};
  if (!label.isEmpty()) hit.append({QStringLiteral("el"), label});
  if (value) hit.append({QStringLiteral("ev"), QString::number(*value)});
  return hit;
}

TrackerHit TrackerHitBuilder::createAppView() { return {{QStringLiteral("t"), QStringLiteral("screenview")}}; }

TrackerHit TrackerHitBuilder::createExceptionWithDescription(const QString& description, bool fatal) {
  return {{QStringLiteral("t"), QStringLiteral("exception")},
          {QStringLiteral("exd"), description},
          {QStringLiteral("exf"), fatal ? QStringLiteral("1") : QStringLiteral("0")}};
}

QByteArray measurementProtocolBody(const TrackerHit& fields) {
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
  }
  return body;
}

}  // namespace kits
