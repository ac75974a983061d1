#pragma once

#include <QString>

namespace platform {

// Every file of an installation lives below one home directory, so tests and several
// simulated handsets never share files. The home is the installed environment's (by
// default NIVORA_HOME when set, else the user's data location). Directories are created
// on first use.
class Paths {
 public:
  static QString home();
  static QString documentsDirectory();
  static QString cachesDirectory();
  static QString preferencesDirectory();
};

}  // namespace platform
