#include "LineText.h"

#include "platform/env/Log.h"

namespace tool {

QString lineField(const QString& value) { return platform::printable(value, platform::Invisible::LeftOut); }

}  // namespace tool
