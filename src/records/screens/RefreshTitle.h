#pragma once

#include <QDateTime>
#include <QString>

// The pull-to-refresh title after a successful download: "上次刷新时间 " and the moment
// as "MMM d, h:mm:ss a" (a Unicode date pattern) in the device's locale and time zone.
QString lastRefreshTitle(const QDateTime& moment);
