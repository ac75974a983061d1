#include "support/RealWindowStarts.h"

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>

namespace bench {

namespace {

constexpr int kFrameTimeoutMs = 30000;
constexpr int kEndTimeoutMs = 10000;
// Smaller windows are not a program's main window (a tooltip, a leader window).
constexpr QSize kSmallestMainWindow(200, 200);

// Milliseconds from exec to the first frame, or nothing when none came.
std::optional<double> startOnce(WindowPaintWatch& watch, const WindowedProgram& program) {
  if (program.beforeStart) program.beforeStart();
  QProcess process;
  process.setProcessEnvironment(program.environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardOutputFile(program.logFile, QIODevice::Append);
  watch.reset();
  QElapsedTimer clock;
  clock.start();
  process.start(program.program, program.arguments);
  const std::optional<qint64> drawnAt = watch.waitForFirstFrame(clock, kSmallestMainWindow, kFrameTimeoutMs);
  process.terminate();
  if (!process.waitForFinished(kEndTimeoutMs)) {
    process.kill();
    process.waitForFinished();
  }
  if (!drawnAt) return std::nullopt;
  return double(*drawnAt) / 1e6;
}

}  // namespace

QList<WindowedStarts> startInterleaved(WindowPaintWatch& watch, const QList<WindowedProgram>& programs, int rounds) {
  QList<WindowedStarts> starts(programs.size());
  for (int round = 0; round <= rounds; ++round) {
    for (qsizetype i = 0; i < programs.size(); ++i) {
      if (!starts[i].failure.isEmpty()) continue;
      const std::optional<double> milliseconds = startOnce(watch, programs[i]);
      if (!milliseconds) {
        starts[i].failure =
            programs[i].name + QStringLiteral(" showed no frame within 30 s (its output: %1)").arg(programs[i].logFile);
        continue;
      }
      if (round > 0) starts[i].milliseconds << *milliseconds;
    }
  }
  return starts;
}

double median(QList<double> values) {
  if (values.isEmpty()) return 0;
  std::sort(values.begin(), values.end());
  const qsizetype middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench
