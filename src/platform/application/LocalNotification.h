#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

// A notification the application asked the platform to show at a moment.
struct LocalNotification {
  QDateTime fireDate;
  QString alertBody;
  QVariantMap userInfo;

  bool operator==(const LocalNotification&) const = default;
};
