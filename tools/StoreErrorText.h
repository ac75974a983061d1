#pragma once

#include <QString>

#include "platform/store/ObjectStoreError.h"

namespace tool {

// What is wrong with the record store, in a few words a user can act on. The detail
// (domain, codes, SQLite's message) is in the log line the store writes of every failure.
QString storeErrorText(const platform::ObjectStoreError& error);

}  // namespace tool
