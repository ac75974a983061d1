#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The services keep wall-clock texts in one fixed zone, UTC+8, whatever the machine's zone.
namespace services::service_time {

// "yyyy/MM/dd HH:mm:ss" in UTC+8: the form of "CallTime".
QString callTimeText(const QDateTime& moment);
// The inverse; nothing for text that is not exactly that form.
std::optional<QDateTime> parseCallTime(const QString& text);
// ISO 8601 with milliseconds in UTC+8, for the request log and the admin answers.
QString logTimeText(const QDateTime& moment);

}  // namespace services::service_time
