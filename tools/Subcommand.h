#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tool {

inline constexpr int exitSuccess = 0;
inline constexpr int exitBadArguments = 2;

// How a subcommand ended. A subcommand checks all of its arguments before it writes
// anything, so bad arguments leave no partial output behind.
struct Outcome {
  int exitCode = exitSuccess;
  QString problem;  // one line, for stderr; empty on success

  static Outcome done() { return {}; }
  static Outcome badArguments(const QString& problem) { return {exitBadArguments, problem}; }
};

// One entry of nivora-tool's table. `name` may have several words ("records export").
struct Subcommand {
  const char* name;
  const char* synopsis;  // what follows the name on the usage line
  // Writes one result line per input to `out`.
  Outcome (*run)(const QStringList& arguments, QTextStream& out);
  // What --help says under the usage line (what it does, exit statuses beyond 0 and 2);
  // lines end with "\n" between them. Null when the usage line says it all.
  const char* details = nullptr;
};

}  // namespace tool
