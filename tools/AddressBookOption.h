#pragma once

#include <QString>
#include <optional>

#include "Arguments.h"

namespace tool {

// The option naming the address book a contacts command works on: "system" (the desktop's
// address book service) or "file" (the installation's vCard file). Without it, the one the
// app would take: NIVORA_ADDRESS_BOOK, else the installation's setting, else system when the service answers on the
// session bus with an enabled address book, else file.
inline const QString addressBookOption = QStringLiteral("--address-book");

// Makes the given address book the one this run uses; the problem, one line, when the
// option names neither. REQUIRES: the installation home chosen (useInstallationHome).
std::optional<QString> useAddressBook(const Arguments& given);

}  // namespace tool
