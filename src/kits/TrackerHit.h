#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace kits {

// One measurement-protocol hit: its fields in the order they are sent, hit type first.
using TrackerHit = QList<QPair<QString, QString>>;

// The hits the tracker kit builds for its callers.
class TrackerHitBuilder {
 public:
  // The label is left out when empty, the value when absent.
  static TrackerHit createEventWithCategory(const QString& category, const QString& action, const QString& label,
                                            std::optional<qint64> value);
  // A view of the screen named by the tracker's "cd" field.
  static TrackerHit createAppView();
  static TrackerHit createExceptionWithDescription(const QString& description, bool fatal);
};

// The POST body of a hit: name=value pairs joined by "&", every value percent-encoded
// as UTF-8, as the measurement protocol wants.
QByteArray measurementProtocolBody(const TrackerHit& fields);

}  // namespace kits
