#include "IdentifierAddition.h"

#include "platform/Device.h"

namespace IdentifierAddition {

QString strNewMethod() { return QString(); }

QString uniqueMacDeviceIdentifier() { return strNewMethod(); }

QString uniqueOpenUDID() { return platform::Device::crossApplicationIdentifier(); }

}  // namespace IdentifierAddition
