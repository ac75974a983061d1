#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <QString>

namespace platform {

class StartupSettingsEnvironment;

// Start-up settings a test gives in place of those the program started with (the service
// addresses, for one): while it lives, Environment::startupSetting answers these, from
// every thread; the others are read from the environment it was installed over. The
// destructor takes them back, also when a test has installed another environment over it.
// REQUIRES: created and destroyed on the main thread.
class StartupSettings {
 public:
  explicit StartupSettings(const QHash<QString, QString>& settings);
  ~StartupSettings();
  StartupSettings(const StartupSettings&) = delete;
  StartupSettings& operator=(const StartupSettings&) = delete;

 private:
  StartupSettingsEnvironment* environment_;  // kept for the whole run (others may forward to it)
};

// The process environment for a program a test starts: this one's, with the start-up
// settings that the installed environment's chain gives in its place, so the program
// talks to the same services.
QProcessEnvironment programEnvironment();

}  // namespace platform
