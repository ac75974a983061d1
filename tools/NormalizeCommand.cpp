#include "Arguments.h"
#include "Subcommands.h"
#include "account/PhoneNumber.h"

namespace tool {
namespace {

Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  for (const QString& text : std::get<Arguments>(read).inputs) out << PhoneNumber::normalizedPhoneNumber(text) << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand normalizeCommand{"normalize", "TEXT...", &run};

}  // namespace tool
