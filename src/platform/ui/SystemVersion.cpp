#include "SystemVersion.h"

#include "platform/Device.h"

namespace ui {

double SystemVersion::number() { return platform::Device::systemVersionNumber(); }

}  // namespace ui
