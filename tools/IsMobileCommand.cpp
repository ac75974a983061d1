#include "Arguments.h"
#include "Subcommands.h"
#include "account/PhoneNumber.h"

namespace tool {
namespace {

// The text is tested as given, not normalised first; the carrier goes to the debug log.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments);
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  for (const QString& text : std::get<Arguments>(read).inputs)
    out << (PhoneNumber::isMobileNumber(text) ? "true" : "false") << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand isMobileCommand{"is-mobile", "TEXT...", &run};

}  // namespace tool
