#include <QLocale>
#include <cmath>
#include <limits>

#include "Arguments.h"
#include "Subcommands.h"
#include "records/toolObject.h"

namespace tool {
namespace {

// The longest length the text shows: the difference is taken as a 32-bit whole number of seconds.
constexpr double longestSeconds = std::numeric_limits<int32_t>::max();

std::optional<double> readSeconds(const QString& text) {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double seconds = c.toDouble(text, &ok);
  if (!ok || !std::isfinite(seconds)) return std::nullopt;
  return seconds;
}

// The length of a call that starts at 0 and ends after each number of seconds; a negative
// number (an end before the start) has the length of its positive. A number beyond the
// longest length shown gives an empty line and a note, not a length cut to fit.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const QStringList& inputs = std::get<Arguments>(read).inputs;
  QList<double> lengths;
  for (const QString& text : inputs) {
    const std::optional<double> seconds = readSeconds(text);
    if (!seconds) return Outcome::badArguments(QStringLiteral("not a number of seconds: %1").arg(text));
    lengths << *seconds;
  }
  QStringList notes;
  const QDateTime start = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
  for (qsizetype i = 0; i < lengths.size(); ++i) {
    const double seconds = lengths.at(i);
    if (std::fabs(std::trunc(seconds)) > longestSeconds) {
      notes << QStringLiteral("%1 seconds is longer than the longest length shown (%2 seconds)")
                   .arg(inputs.at(i))
                   .arg(static_cast<qint64>(longestSeconds));
      out << '\n';
      continue;
    }
    // Truncated toward zero to whole milliseconds, which keeps the whole seconds exact.
    const QDateTime end = start.addMSecs(static_cast<qint64>(std::trunc(seconds * 1000)));
    out << toolObject::sharedToolObject().calculateCallDateStartTime(start, end) << '\n';
  }
  return Outcome::results(notes, inputs.size());
}

}  // namespace

const Subcommand durationCommand{"duration", "SECONDS...", &run,
                                 "a negative number has the length of its positive; one beyond 2147483647 gives "
                                 "nothing\n" NIVORA_TOOL_EMPTY_RESULTS};

}  // namespace tool
