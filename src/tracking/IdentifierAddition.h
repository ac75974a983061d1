#pragma once

#include <QString>

// The device-identifier extension the maker's libraries put into their requests.
// Safe from any thread; values are read on the calling thread.
namespace IdentifierAddition {

// Always "": no identifier is derived from a hardware address.
QString strNewMethod();
// strNewMethod(), so always "".
QString uniqueMacDeviceIdentifier();
// The device's cross-application identifier: 40 lower-case hex digits, created once for the
// machine user and shared by every installation.
QString uniqueOpenUDID();

}  // namespace IdentifierAddition
