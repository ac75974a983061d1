#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QVariantMap>

namespace platform {

// The text of the settings file: one JSON object whose entries each carry their value's
// kind ({"bool": true}, {"integer": "5000000000"}, {"string": …}, {"strings": […]},
// {"bytes": base64}), so an integer never comes back as text.
struct UserDefaultsFile {
  bool readable = false;   // the text is a JSON object at all
  QVariantMap values;      // every entry that reads as one value of a known kind
  QJsonObject unreadable;  // the entries that do not, as they were

  static UserDefaultsFile read(const QByteArray& text);
  // REQUIRES: every value is bool, an integer, QString, QStringList or QByteArray.
  static QByteArray write(const QVariantMap& values);
};

}  // namespace platform
