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

// Makes the given installation home (useInstallationHome) and address book the ones this
// run uses; the problem, one line, when the home cannot be used or the option names
// neither.
std::optional<QString> useAddressBook(const Arguments& given);

}  // namespace tool
