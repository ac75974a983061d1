#include "Arguments.h"
#include "Subcommands.h"
#include "promotion/MyLib_Secret.h"

namespace tool {
namespace {

// A text that is not a scrambled value gives an empty line.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  for (const QString& text : std::get<Arguments>(read).inputs)
    out << MyLib_Secret::DecodeString(text).value_or(QString()) << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand unscrambleCommand{"unscramble", "TEXT...", &run};

}  // namespace tool
