#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <variant>

namespace tool {

struct Arguments {
  QMap<QString, QString> options;  // option name (with "--") → value
  QStringList inputs;
};

// Splits leading "--name VALUE" options (only the names in `known`) from the inputs; "--"
// ends the options, so an input may itself start with "--". At least one input is
// required. Returns the problem, one line, for arguments that do not fit.
std::variant<Arguments, QString> readArguments(const QStringList& arguments, const QStringList& known = {});

}  // namespace tool
