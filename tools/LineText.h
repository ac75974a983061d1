#pragma once

#include <QString>

namespace tool {

// A value as one field of a line of output, so that a row stays one line of tab-separated
// fields on a terminal whatever the value holds: a backslash, tab, line feed or carriage
// return is written escaped ("\\", "\t", "\n", "\r"), any other control character as
// "\uXXXX", and the invisible format characters (bidirectional controls among them) and
// line or paragraph separators are left out, as the records list leaves them out.
QString lineField(const QString& value);

}  // namespace tool
