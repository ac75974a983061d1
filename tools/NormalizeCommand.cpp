#include "Arguments.h"
#include "LineText.h"
#include "Subcommands.h"
#include "account/PhoneNumber.h"

namespace tool {
namespace {

// A text without a digit or "+" normalises to nothing: its line is empty and a note names it.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const QStringList& inputs = std::get<Arguments>(read).inputs;
  QStringList notes;
  for (const QString& text : inputs) {
    const QString normalized = PhoneNumber::normalizedPhoneNumber(text);
    if (normalized.isEmpty()) notes << QStringLiteral("\"%1\" holds no digit or + of a number").arg(lineField(text));
    out << normalized << '\n';
  }
  return Outcome::results(notes, inputs.size());
}

}  // namespace

const Subcommand normalizeCommand{"normalize", "TEXT...", &run, NIVORA_TOOL_EMPTY_RESULTS};

}  // namespace tool
