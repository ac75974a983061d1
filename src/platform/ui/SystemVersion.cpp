#include "SystemVersion.h"

#include "platform/env/Device.h"

namespace ui {

double SystemVersion::number() { return platform::Device::systemVersionNumber(); }

}  // namespace ui
