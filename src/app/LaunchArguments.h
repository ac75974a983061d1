#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/contacts/AddressBookStore.h"

// The options of the nivora program:
//   --home DIR              the installation home (NIVORA_HOME)
//   --screen 320x568|320x480
//   --system-version TEXT   the handset's system version text, e.g. 7.1
//   --screenshots DIR       drive every screen and state, write one PNG each, then exit
//   --address-book system|file
//                           the desktop's address book or the installation's vCard file
//   --exit-after-first-frame
//                           start-up measurements: report the first screen's first frame, exit
//   --help, --version       say so on standard output and exit
struct LaunchArguments {
  QString home;
  std::optional<QSize> screenSize;
  QString systemVersion;
  QString screenshotDirectory;
  std::optional<platform::AddressBookKind> addressBook;  // unset: the setting, else found on the bus
  bool exitAfterFirstFrame = false;
  bool helpRequested = false;
  bool versionRequested = false;

  // Reads the program's arguments (the first is the program); nothing, with *error, when
  // an option is unknown, lacks its value or has a value that is not allowed.
  static std::optional<LaunchArguments> parse(const QStringList& arguments, QString* error);
  static QString usage();
  // "nivora VERSION", the application's short version.
  static QString versionText();
};
