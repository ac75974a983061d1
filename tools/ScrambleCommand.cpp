#include <QRegularExpression>

#include "Arguments.h"
#include "Subcommands.h"
#include "platform/env/Device.h"
#include "promotion/MyLib_Secret.h"

namespace tool {
namespace {

const QString udidOption = QStringLiteral("--udid");

// --udid stands in for the device's cross-application identifier, so a value can be
// scrambled as another handset would scramble it.
Outcome run(const QStringList& arguments, QTextStream& out) {
  const auto read = readArguments(arguments, {udidOption});
  if (const QString* problem = std::get_if<QString>(&read)) return Outcome::badArguments(*problem);
  const Arguments& given = std::get<Arguments>(read);
  QString identifier = given.options.value(udidOption);
  static const QRegularExpression identifierForm(QStringLiteral("^[0-9a-f]{40}$"));
  if (given.options.contains(udidOption) && !identifierForm.match(identifier).hasMatch())
    return Outcome::badArguments(QStringLiteral("--udid needs 40 lower-case hexadecimal digits"));
  if (identifier.isEmpty()) identifier = platform::Device::crossApplicationIdentifier();
  for (const QString& text : given.inputs) out << MyLib_Secret::EncodingString(text, identifier) << '\n';
  return Outcome::done();
}

}  // namespace

const Subcommand scrambleCommand{"scramble", "[--udid HEX40] TEXT...", &run};

}  // namespace tool
