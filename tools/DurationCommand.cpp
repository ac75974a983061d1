#include <QLocale>
#include <cmath>

#include "Arguments.h"
#include "Subcommands.h"
#include "records/toolObject.h"

namespace tool {
namespace {

// Far beyond the longest length shown (2^31 - 1 seconds), and well inside QDateTime's range.
constexpr double longestSeconds = 1e12;

std::optional<double> readSeconds(const QString& text) {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double seconds = c.toDouble(text, &ok);
  if (!ok || !std::isfinite(seconds)) return std::nullopt;
  return std::clamp(seconds, -longestSeconds, longestSeconds);
}

// The length of a call that starts at 0 and ends after each number of seconds.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  QList<double> lengths;
  for (const QString& text : std::get<Arguments>(read).inputs) {
    const std::optional<double> seconds = readSeconds(text);
    if (!seconds) return Outcome::badArguments(QStringLiteral("not a number of seconds: %1").arg(text));
    lengths << *seconds;
  }
  const QDateTime start = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
  for (double seconds : lengths) {
    // Truncated toward zero to whole milliseconds, which keeps the whole seconds exact.
    const QDateTime end = start.addMSecs(static_cast<qint64>(std::trunc(seconds * 1000)));
    out << toolObject::sharedToolObject().calculateCallDateStartTime(start, end) << '\n';
  }
  return Outcome::done();
}

}  // namespace

const Subcommand durationCommand{"duration", "SECONDS...", &run};

}  // namespace tool
