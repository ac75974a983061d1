#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

#include "support/WindowPaintWatch.h"

namespace bench {

// One program to start in a real X server, its first frame seen from outside.
struct WindowedProgram {
  QString name;
  QString program;
  QStringList arguments;
  QProcessEnvironment environment;
  // Runs before each start (to set what the reference services answer it).
  std::function<void()> beforeStart;
  // Where its standard output and error go (appended), out of the benchmark's table.
  QString logFile;
};

// The milliseconds from exec to the first frame of every start of one program.
struct WindowedStarts {
  QList<double> milliseconds;
  // Why the program showed no frame, when it did not.
  QString failure;
};

// Starts the programs in turn, `rounds` times over (interleaved, so a change of the
// machine's load falls on all of them alike), after a first round that is not counted: it
// fills the caches and starts the bus's on-demand services as a user's earlier start has.
// Each start is timed from just before exec to the frame `watch` sees, then ended with
// SIGTERM and waited for, so the next one starts alone (one nivora per home).
QList<WindowedStarts> startInterleaved(WindowPaintWatch& watch, const QList<WindowedProgram>& programs, int rounds);

double median(QList<double> values);

}  // namespace bench
