#pragma once

#include <QString>

namespace kits {

// A key or secret in the form the kits may log: its first and last two characters only,
// so a log line tells which key was used without giving it away.
QString maskedKey(const QString& key);

}  // namespace kits
