#pragma once

#include <QSize>
#include <QString>

namespace platform {

// What the app asks of the handset it runs on, as the installed environment answers it
// (the app's --screen and --system-version options and tests set a HandsetEnvironment).
class Device {
 public:
  static QString systemVersion();  // default "8.0"
  // The version text read as a floating-point number ("7.1" → 7.1, "8.0.2" → 8.0).
  static double systemVersionNumber();

  static QSize mainScreenSize();  // 320 x 568 by default

  // Upper-case UUID text, created once per installation (kept in the installation home).
  static QString advertisingIdentifier();
  // 40 lower-case hex digits, created once per device user and shared by every installation.
  static QString crossApplicationIdentifier();
  // Where the cross-application identifier is kept (the environment's; by default
  // $NIVORA_DEVICE_DIR, else the user's config location).
  static QString crossApplicationIdentifierFile();

  static bool isJailbroken() { return false; }
  // A tablet is told by its screen: 768 points or more on the short side (768 x 1024).
  static bool isTablet();
};

}  // namespace platform
