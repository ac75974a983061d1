#pragma once

#include <QString>

#include "platform/ObjectStoreError.h"

namespace tool {

// A record store error on one line, with every detail the app's log has of it.
inline QString storeErrorText(const platform::ObjectStoreError& error) {
  return error.description() + u' ' + error.userInfoDescription();
}

}  // namespace tool
