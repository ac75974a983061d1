#pragma once

#include <QByteArray>
#include <QString>

namespace tracking {

// The library a hit comes from: its tracking id, application name and version go into
// every hit it sends.
struct HitSource {
  QString trackingId;
  QString applicationName;
  QString applicationVersion;

  static HitSource launchAdLibrary();  // AdLibraryTrackingId, "开屏广告SDK", "1.1"
  static HitSource pushLibrary();      // PushLibraryTrackingId, "内部推送SDK", "2.3"
};

// The event templates; a template without a field leaves its parameter out entirely.
enum class EventTemplate { LabelAndValue, ValueOnly, LabelOnly, Neither };

// The body of one measurement-protocol hit: the template's parameters in its order, every
// value percent-encoded as UTF-8, so "&", "=", "+" and "%" in a value stay inside it.
// `cid` is the device's advertising identifier as it is when the body is built.
// Safe from any thread.
class MeasurementProtocolHit {
 public:
  static QByteArray event(const HitSource& source, EventTemplate form, const QString& category, const QString& action,
                          const QString& label, const QString& value);
  static QByteArray screenView(const HitSource& source, const QString& screenName);

  // The launch-ad library's choice: label and value each count when they are non-empty.
  static EventTemplate launchAdTemplate(const QString& label, const QString& value);
  static QByteArray launchAdEvent(const QString& category, const QString& action, const QString& label,
                                  const QString& value);
  // The push library always sends the label, even an empty one, and never a value.
  static QByteArray pushEvent(const QString& category, const QString& action, const QString& label);
};

}  // namespace tracking
