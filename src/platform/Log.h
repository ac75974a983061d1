#pragma once

#include <QString>

namespace platform {

// The platform's debug log: one unlevelled stream on stderr, one line per call.
// Safe from any thread; lines from different threads never interleave.
void log(const QString& text);

}  // namespace platform
