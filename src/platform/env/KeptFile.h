#pragma once

#include <QString>
#include <functional>

// Small files an installation keeps for itself (identifiers, settings, a conversation).
namespace platform {

// The text kept in the file at `path` (trimmed) when `accept` takes it; otherwise a new
// text from `make`, kept there atomically (folders created) and returned. A text that could
// not be kept is still returned; `saved`, when given, tells whether the file now holds it.
// REQUIRES: callers of one path serialise their calls.
QString keptText(const QString& path, const std::function<bool(const QString&)>& accept,
                 const std::function<QString()>& make, bool* saved = nullptr);

// Moves a file that cannot be read to "<path>.corrupt-<UTC yyyyMMddHHmmsszzz>", so a fresh
// one can start while the damaged one stays for inspection; logs the move as `owner`
// ("UserDefaults: unreadable <what> moved to ...").
void setCorruptFileAside(const QString& path, const QString& owner, const QString& what);

}  // namespace platform
