#include "Arguments.h"
#include "Subcommands.h"
#include "account/PhoneNumber.h"

namespace tool {
namespace {

// The text is tested as given, not normalised first. The carrier goes to the debug log
// only when its lines are asked for (QT_LOGGING_RULES="nivora.phonenumber.debug=true").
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
