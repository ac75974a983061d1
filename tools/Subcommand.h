#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tool {

inline constexpr int exitSuccess = 0;
inline constexpr int exitBadArguments = 2;
// A command that writes one result line per input: no input gave a result.
inline constexpr int exitNoResult = 1;

// How a subcommand ended. A subcommand checks all of its arguments before it writes
// anything, so bad arguments leave no partial output behind.
struct Outcome {
  int exitCode = exitSuccess;
  QString problem;      // one line, for stderr; empty on success
  QStringList notes{};  // lines for stderr before the problem, also on success: inputs that gave nothing

  static Outcome done() { return {}; }
  static Outcome badArguments(const QString& problem) { return {exitBadArguments, problem, {}}; }
  // One result line was written per input; `notes` names each input that gave nothing
  // (its line is empty). Fails with exitNoResult when that is every one of `inputs`.
  static Outcome results(QStringList notes, qsizetype inputs) {
    const int exitCode = !notes.isEmpty() && notes.size() == inputs ? exitNoResult : exitSuccess;
    return {exitCode, QString(), std::move(notes)};
  }
};

// What --help says of a command that writes one result line per input.
#define NIVORA_TOOL_EMPTY_RESULTS \
  "an input that gives nothing has an empty line and a note on stderr; exit status 1 when every input does"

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
