#include "Arguments.h"

#include <QCommandLineParser>
#include <QDir>

#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Paths.h"
#include "platform/settings/UserDefaults.h"

namespace tool {
namespace {

// Qt's parser takes every word with a leading dash for an option, wherever it stands; here
// options are only the leading "--name VALUE" pairs and "--flag" words. A "--" before the
// first input keeps the rest for inputs.
QStringList markEndOfOptions(const QStringList& arguments, const QStringList& flags) {
  qsizetype i = 0;
  while (i < arguments.size() && arguments.at(i).startsWith(QLatin1String("--")) &&
         arguments.at(i) != QLatin1String("--"))
    i += arguments.at(i).contains(u'=') || flags.contains(arguments.at(i)) ? 1 : 2;
  if (i >= arguments.size() || arguments.at(i) == QLatin1String("--")) return arguments;
  return arguments.mid(0, i) + QStringList{QStringLiteral("--")} + arguments.mid(i);
}

}  // namespace

std::variant<Arguments, QString> readArguments(const QStringList& arguments, const QStringList& known, Inputs inputs,
                                               const QStringList& flags) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  for (const QString& name : known)
    parser.addOption(QCommandLineOption(name.mid(2), QString(), QStringLiteral("VALUE")));
  for (const QString& name : flags) parser.addOption(QCommandLineOption(name.mid(2)));
  if (!parser.parse(QStringList{QStringLiteral("nivora-tool")} + markEndOfOptions(arguments, flags))) {
    QString problem = parser.errorText();
    if (problem.endsWith(u'.')) problem.chop(1);
    return problem;
  }
  Arguments read;
  for (const QString& name : known) {
    if (parser.isSet(name.mid(2))) read.options.insert(name, parser.value(name.mid(2)));
  }
  for (const QString& name : flags) {
    if (parser.isSet(name.mid(2))) read.flags.insert(name);
  }
  read.inputs = parser.positionalArguments();
  if (inputs == Inputs::Required && read.inputs.isEmpty()) return QStringLiteral("nothing to do: no input given");
  if (inputs == Inputs::None && !read.inputs.isEmpty())
    return QStringLiteral("unknown argument %1").arg(read.inputs.first());
  return read;
}

bool asksForHelp(const QStringList& arguments) {
  for (const QString& word : arguments) {
    if (word == QLatin1String("--")) return false;
    if (word == QLatin1String("--help") || word == QLatin1String("-h")) return true;
  }
  return false;
}

std::optional<QString> useInstallationHome(const Arguments& given) {
  // The app may be running on the installation, and it alone sets damage aside.
  platform::Paths::setCreatesFolders(false);
  platform::UserDefaults::setStandardAccess(platform::UserDefaults::Access::ReadOnly);
  if (!given.options.contains(homeOption)) {
    const QString home = platform::Environment::current().home();
    if (QDir(home).exists()) return std::nullopt;
    if (!qEnvironmentVariableIsEmpty("NIVORA_HOME"))
      return QStringLiteral("NIVORA_HOME needs an existing directory, not \"%1\"")
          .arg(qEnvironmentVariable("NIVORA_HOME"));
    return QStringLiteral("no installation at %1 (the app makes it at its first start); give --home DIR").arg(home);
  }
  const QString home = given.options.value(homeOption);
  if (home.isEmpty() || !QDir(home).exists())
    return QStringLiteral("--home needs an existing directory, not \"%1\"").arg(home);
  // Static: the command's background work may reach it until the process ends.
  static platform::HandsetEnvironment installation(platform::Environment::current());
  installation.setHome(home);
  platform::Environment::install(&installation);
  return std::nullopt;
}

}  // namespace tool
