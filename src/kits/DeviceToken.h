#pragma once

#include <QByteArray>

namespace kits {

// The remote-notification device token of this installation: 32 random bytes created
// at the first registration and kept in the installation home, so every later run (and
// every registration within a run) hands out the same token. Safe from any thread.
class DeviceToken {
 public:
  static constexpr int kLength = 32;
  static QByteArray installationToken();
};

}  // namespace kits
