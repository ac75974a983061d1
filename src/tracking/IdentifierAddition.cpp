#include "IdentifierAddition.h"

#include "platform/env/Device.h"

namespace IdentifierAddition {

QString strNewMethod() { return QString(); }

QString uniqueMacDeviceIdentifier() { return strNewMethod(); }

QString uniqueOpenUDID() { return platform::Device::crossApplicationIdentifier(); }

}  // namespace IdentifierAddition
