#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace tool {

struct Arguments {
  QMap<QString, QString> options;  // option name (with "--") → value
  QSet<QString> flags;             // the flags given (with "--"), options without a value
  QStringList inputs;
};

enum class Inputs { Required, None };

// Reads a subcommand's arguments with Qt's command-line parser: leading options, each of
// the names in `known` with a value ("--name VALUE" or "--name=VALUE") or one of the
// `flags` alone ("--name"), then the inputs.
// "--" ends the options, so an input may itself start with "--"; an input that starts with
// one dash ("-61" seconds) is an input. (A help word never reaches it: see asksForHelp.) Returns the problem, one line,
// for arguments that do not fit: an unknown option, a missing value, no input where one is required, any input where
// none is taken, a value given to a flag.
std::variant<Arguments, QString> readArguments(const QStringList& arguments, const QStringList& known = {},
                                               Inputs inputs = Inputs::Required, const QStringList& flags = {});

// Whether a subcommand's arguments ask for its help: "--help" or "-h" as any word before a
// "--", whatever the other words are. After "--" they are inputs like any other.
bool asksForHelp(const QStringList& arguments);

// The option naming an installation home, taken by the commands that read one.
inline const QString homeOption = QStringLiteral("--home");

// Points this run at the installation the "--home" option names, if given (else NIVORA_HOME,
// else the user's), opened as a look from outside: no folder is created in it and its
// settings are only read. Returns the problem, one line, when that names no existing folder.
std::optional<QString> useInstallationHome(const Arguments& given);

}  // namespace tool
