// nivora-tool: diagnostics and data for Nivora from the command line.
//   nivora-tool SUBCOMMAND ARGUMENTS...   (nivora-tool --help lists the subcommands)
//   nivora-tool SUBCOMMAND --help         (that subcommand's usage; "contacts --help" a group's)
//   nivora-tool --version
// UTF-8 in and out, one result line per input; exit 0 on success, 2 on bad arguments,
// other statuses as a subcommand's --help details say.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIODevice>
#include <QStringDecoder>
#include <QTextStream>
#include <cstdio>
#include <utility>
#include <variant>

#include "Arguments.h"
#include "BuildSettings.h"
#include "Subcommands.h"

namespace {

using tool::Subcommand;

// The table of subcommands: a new one is a file of its own and a line here.
const Subcommand* const subcommands[] = {
    &tool::normalizeCommand,    &tool::isMobileCommand,       &tool::scrambleCommand,
    &tool::unscrambleCommand,   &tool::callTimeCommand,       &tool::durationCommand,
    &tool::recordsCommand,      &tool::syncCommand,           &tool::contactsImportCommand,
    &tool::contactsListCommand, &tool::contactsExportCommand, &tool::promotionPendingCommand,
    &tool::pushLedgerCommand};

QString usageLine(const Subcommand& subcommand) {
  return QStringLiteral("usage: nivora-tool %1 %2")
      .arg(QLatin1String(subcommand.name), QString::fromUtf8(subcommand.synopsis));
}

// The usage line, then the subcommand's details indented under it.
QString helpText(const Subcommand& subcommand) {
  QString text = usageLine(subcommand);
  if (subcommand.details)
    for (const QString& line : QString::fromUtf8(subcommand.details).split(u'\n'))
      text += QStringLiteral("\n  ") + line;
  return text;
}

QString overallUsage() {
  QStringList names;
  for (const Subcommand* subcommand : subcommands) names << QLatin1String(subcommand->name);
  return QStringLiteral("usage: nivora-tool %1 ARGUMENTS... (--help lists them)").arg(names.join(u'|'));
}

// The program's own options come before the subcommand; every word from the subcommand
// on is the subcommand's.
struct ProgramOptions {
  bool help = false;
  bool version = false;
  QStringList rest;
};

std::variant<ProgramOptions, QString> readProgramOptions(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  if (!parser.parse(QStringList{QStringLiteral("nivora-tool")} + arguments)) {
    QString problem = parser.errorText();
    if (problem.endsWith(u'.')) problem.chop(1);
    return problem;
  }
  return ProgramOptions{parser.isSet(help), parser.isSet(version), parser.positionalArguments()};
}

// The subcommand named by the first words of the arguments, and how many words that took.
std::pair<const Subcommand*, qsizetype> findSubcommand(const QStringList& arguments) {
  for (const Subcommand* subcommand : subcommands) {
    const QStringList words = QString::fromLatin1(subcommand->name).split(u' ');
    if (arguments.mid(0, words.size()) == words) return {subcommand, words.size()};
  }
  return {nullptr, 0};
}

// The subcommands a help request names: the one found, else every one whose name begins
// with the words before the first option ("contacts" names every contacts command).
QList<const Subcommand*> helpTopic(const Subcommand* found, const QStringList& arguments) {
  if (found) return {found};
  QStringList words;
  for (const QString& word : arguments) {
    if (word.startsWith(u'-')) break;
    words << word;
  }
  QList<const Subcommand*> named;
  if (words.isEmpty()) return named;
  for (const Subcommand* subcommand : subcommands)
    if (QString::fromLatin1(subcommand->name).split(u' ').mid(0, words.size()) == words) named << subcommand;
  return named;
}

// Arguments are UTF-8 whatever the locale says; a leading byte-order mark is kept as text.
QStringList utf8Arguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    arguments << utf8.decode(QByteArrayView(argv[i]));
  }
  return arguments;
}

void writeLine(std::FILE* stream, const QString& line) {
  const QByteArray bytes = line.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

}  // namespace

int main(int argc, char** argv) {
  const QStringList arguments = utf8Arguments(argc, argv);
  QCoreApplication application(argc, argv);

  const auto options = readProgramOptions(arguments);
  if (const QString* problem = std::get_if<QString>(&options)) {
    writeLine(stderr, QStringLiteral("nivora-tool: %1; %2").arg(*problem, overallUsage()));
    return tool::exitBadArguments;
  }
  const ProgramOptions& program = std::get<ProgramOptions>(options);
  if (program.help) {
    for (const Subcommand* subcommand : subcommands) writeLine(stdout, helpText(*subcommand));
    return tool::exitSuccess;
  }
  if (program.version) {
    writeLine(stdout, QStringLiteral("nivora-tool %1").arg(QString::fromUtf8(build_settings::ShortVersion)));
    return tool::exitSuccess;
  }
  const QStringList& rest = program.rest;
  const auto [subcommand, words] = findSubcommand(rest);
  if (tool::asksForHelp(rest.mid(words))) {
    const QList<const Subcommand*> topic = helpTopic(subcommand, rest);
    for (const Subcommand* named : topic) writeLine(stdout, helpText(*named));
    if (!topic.isEmpty()) return tool::exitSuccess;
  }
  if (!subcommand) {
    const QString problem = rest.isEmpty() ? QStringLiteral("no subcommand given")
                                           : QStringLiteral("unknown subcommand %1").arg(rest.first());
    writeLine(stderr, QStringLiteral("nivora-tool: %1; %2").arg(problem, overallUsage()));
    return tool::exitBadArguments;
  }

  QTextStream out(stdout, QIODevice::WriteOnly);
  out.setEncoding(QStringConverter::Utf8);
  const tool::Outcome outcome = subcommand->run(rest.mid(words), out);
  out.flush();
  for (const QString& note : outcome.notes) writeLine(stderr, QStringLiteral("nivora-tool: %1").arg(note));
  // The usage line helps with arguments only; any other failure is the problem alone.
  if (outcome.exitCode == tool::exitBadArguments)
    writeLine(stderr, QStringLiteral("nivora-tool: %1; %2").arg(outcome.problem, usageLine(*subcommand)));
  else if (!outcome.problem.isEmpty())
    writeLine(stderr, QStringLiteral("nivora-tool: %1").arg(outcome.problem));
  return outcome.exitCode;
}
