#pragma once

#include <QString>

namespace tool {

// A value as one field of a line of output, so that a row stays one line of tab-separated
// fields on a terminal whatever the value holds: written platform::printable(), with the
// invisible format characters (bidirectional controls among them) and line or paragraph
// separators left out, as the records list leaves them out.
QString lineField(const QString& value);

}  // namespace tool
