#include "MeasurementProtocolHit.h"

#include <QStringList>
#include <QUrl>

#include "BuildSettings.h"
#include "platform/env/Device.h"

namespace tracking {
namespace {

const QString kEventLabelAndValue = QStringLiteral("v=1&tid=%@&cid=%@&an=%@&av=%@&t=event&ec=%@&ea=%@&el=%@&ev=%@");
const QString kEventValueOnly = QStringLiteral("v=1&tid=%@&cid=%@&an=%@&av=%@&t=event&ec=%@&ea=%@&ev=%@");
const QString kEventLabelOnly = QStringLiteral("v=1&tid=%@&cid=%@&an=%@&av=%@&t=event&ec=%@&ea=%@&el=%@");
const QString kEventNeither = QStringLiteral("v=1&tid=%@&cid=%@&an=%@&av=%@&t=event&ec=%@&ea=%@");
const QString kScreenView = QStringLiteral("v=1&tid=%@&cid=%@&t=screenview&an=%@&av=%@&cd=%@");

const QString kPlaceholder = QStringLiteral("%@");

// Each "%@" of the template takes the next value, percent-encoded. The template is scanned,
// never the output, so an encoded value cannot be mistaken for a placeholder.
QByteArray fill(const QString& form, const QStringList& values) {
  QByteArray body;
  qsizetype from = 0;
  for (const QString& value : values) {
    const qsizetype at = form.indexOf(kPlaceholder, from);
    Q_ASSERT(at >= 0);
    body += form.mid(from, at - from).toUtf8() + QUrl::toPercentEncoding(value);
    from = at + kPlaceholder.size();
  }
  Q_ASSERT(form.indexOf(kPlaceholder, from) < 0);
  return body + form.mid(from).toUtf8();
}

}  // namespace

HitSource HitSource::launchAdLibrary() {
  return {QString::fromLatin1(build_settings::AdLibraryTrackingId), QStringLiteral("开屏广告SDK"),
          QStringLiteral("1.1")};
}

HitSource HitSource::pushLibrary() {
  return {QString::fromLatin1(build_settings::PushLibraryTrackingId), QStringLiteral("内部推送SDK"),
          QStringLiteral("2.3")};
}

QByteArray MeasurementProtocolHit::event(const HitSource& source, EventTemplate form, const QString& category,
                                         const QString& action, const QString& label, const QString& value) {
  const QStringList common{source.trackingId,
                           platform::Device::advertisingIdentifier(),
                           source.applicationName,
                           source.applicationVersion,
                           category,
                           action};
  switch (form) {
    case EventTemplate::LabelAndValue:
      return fill(kEventLabelAndValue, common + QStringList{label, value});
    case EventTemplate::ValueOnly:
      return fill(kEventValueOnly, common + QStringList{value});
    case EventTemplate::LabelOnly:
      return fill(kEventLabelOnly, common + QStringList{label});
    case EventTemplate::Neither:
      break;
  }
  return fill(kEventNeither, common);
}

QByteArray MeasurementProtocolHit::screenView(const HitSource& source, const QString& screenName) {
  return fill(kScreenView, {source.trackingId, platform::Device::advertisingIdentifier(), source.applicationName,
                            source.applicationVersion, screenName});
}

EventTemplate MeasurementProtocolHit::launchAdTemplate(const QString& label, const QString& value) {
  if (!label.isEmpty()) return value.isEmpty() ? EventTemplate::LabelOnly : EventTemplate::LabelAndValue;
  return value.isEmpty() ? EventTemplate::Neither : EventTemplate::ValueOnly;
}

QByteArray MeasurementProtocolHit::launchAdEvent(const QString& category, const QString& action, const QString& label,
                                                 const QString& value) {
  return event(HitSource::launchAdLibrary(), launchAdTemplate(label, value), category, action, label, value);
}

QByteArray MeasurementProtocolHit::pushEvent(const QString& category, const QString& action, const QString& label) {
  return event(HitSource::pushLibrary(), EventTemplate::LabelOnly, category, action, label, QString());
}

}  // namespace tracking
