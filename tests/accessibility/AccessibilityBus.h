#pragma once

#include <QProcess>
#include <QString>

// A desktop's buses for one test, of its own: a session bus (dbus-daemon on a socket in
// `folder`), and on it the accessibility bus as a desktop starts it, at-spi-bus-launcher
// with accessibility and a screen reader switched on (as Orca's start does), which brings
// its own bus and the registry daemon. Home, runtime and configuration folders all lie in
// `folder` and settings stay in memory, so nothing reaches the developer's desktop or files.
// Stopped when destroyed. REQUIRES: one thread.
class AccessibilityBus {
 public:
  AccessibilityBus() = default;
  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;
  ~AccessibilityBus();

  // Starts both buses for the X display (":N"); false (errors() says why) when one did not
  // come up. Afterwards this process's environment is the desktop's (the session bus,
  // the accessibility bus, the display, home and XDG folders), for it and the programs it
  // starts.
  bool start(const QString& folder, const QString& display);
  QString errors() const { return errors_; }
  QString sessionAddress() const { return sessionAddress_; }
  QString accessibilityAddress() const { return accessibilityAddress_; }

 private:
  bool startSessionBus(const QString& folder);
  bool startLauncher();
  // What org.a11y.Bus answers for its address, asked until the launcher owns the name.
  QString askAccessibilityAddress();

  QProcess session_;
  QProcess launcher_;
  QString sessionAddress_;
  QString accessibilityAddress_;
  QString errors_;
};
