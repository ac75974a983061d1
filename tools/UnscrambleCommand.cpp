#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "promotion/MyLib_Secret.h"

namespace tool {
namespace {

// A text that is not a scrambled value gives an empty line and a note that names it.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const QStringList& inputs = std::get<Arguments>(read).inputs;
  QStringList notes;
  for (const QString& text : inputs) {
    const std::optional<QString> plain = MyLib_Secret::DecodeString(text);
    if (!plain) notes << QStringLiteral("\"%1\" is not a scrambled value").arg(lineField(text));
    out << plain.value_or(QString()) << '\n';
  }
  return Outcome::results(notes, inputs.size());
}

}  // namespace

const Subcommand unscrambleCommand{"unscramble", "TEXT...", &run, NIVORA_TOOL_EMPTY_RESULTS};

}  // namespace tool
