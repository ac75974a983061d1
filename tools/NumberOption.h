#pragma once

#include <QString>
#include <variant>

#include "Arguments.h"
#include "Subcommand.h"

namespace tool {

inline constexpr int exitNotRegistered = 6;

// The option naming the number whose calls a command works on.
inline const QString numberOption = QStringLiteral("--number");

// The number a command works on: the --number text normalised and checked as the
// registration screen checks a typed number (bad arguments when it is not a mobile
// number), else the installation's registered number (exitNotRegistered when there is none).
// REQUIRES: the installation home chosen (useInstallationHome) when no --number is given.
std::variant<QString, Outcome> numberToUse(const Arguments& given);

}  // namespace tool
