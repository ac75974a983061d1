#pragma once

#include <QString>

namespace platform {

// Every file of an installation lives below one home directory, so tests and several
// simulated handsets never share files. The home is the installed environment's (by
// default NIVORA_HOME when set, else the user's data location). Directories are created
// on first use, unless a program leaves them to what writes into them.
class Paths {
 public:
  static QString home();
  static QString documentsDirectory();
  static QString cachesDirectory();
  static QString preferencesDirectory();

  // A program that looks at an installation beside the app (nivora-tool) creates no
  // folder by asking for its path; what writes a file creates the folder it needs.
  // Safe from any thread.
  static void setCreatesFolders(bool creates);
};

}  // namespace platform
