#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// A 128-bit digest of a file's bytes (XXH3, in hexadecimal), quick enough to read a large
// file whole. It tells a file unchanged from one seen before, not one forged to look so.
// Nothing when the file cannot be read.
std::optional<QByteArray> fileDigest(const QString& path);

}  // namespace platform
