#include "LaunchArguments.h"

#include <QCommandLineParser>

#include "config/ServiceEndpoints.h"
#include "platform/contacts/AddressBookStore.h"

namespace {

const QStringList kScreens{QStringLiteral("320x568"), QStringLiteral("320x480")};

}  // namespace

std::optional<LaunchArguments> LaunchArguments::parse(const QStringList& arguments, QString* error) {
  QCommandLineParser parser;
  const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption screen(QStringLiteral("screen"), QString(), QStringLiteral("SIZE"));
  const QCommandLineOption systemVersion(QStringLiteral("system-version"), QString(), QStringLiteral("TEXT"));
  const QCommandLineOption screenshots(QStringLiteral("screenshots"), QString(), QStringLiteral("DIR"));
  const QCommandLineOption exitAfterFirstFrame(QStringLiteral("exit-after-first-frame"));
  const QCommandLineOption addressBook(QStringLiteral("address-book"), QString(), QStringLiteral("KIND"));
  parser.addOptions({home, screen, systemVersion, screenshots, exitAfterFirstFrame, addressBook});
  const QCommandLineOption help = parser.addHelpOption();
  const QCommandLineOption version = parser.addVersionOption();
  if (!parser.parse(arguments)) {
    *error = parser.errorText();
    return std::nullopt;
  }
  if (!parser.positionalArguments().isEmpty()) {
    *error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
    return std::nullopt;
  }
  LaunchArguments result;
  result.helpRequested = parser.isSet(help);
  result.versionRequested = parser.isSet(version);
  result.home = parser.value(home);
  if (parser.isSet(screen)) {
    const QString size = parser.value(screen);
    if (!kScreens.contains(size)) {
      *error = QStringLiteral("--screen must be 320x568 or 320x480, not \"%1\"").arg(size);
      return std::nullopt;
    }
    result.screenSize = QSize(320, size.section(u'x', 1).toInt());
  }
  result.systemVersion = parser.value(systemVersion);
  if (parser.isSet(systemVersion) && result.systemVersion.trimmed().isEmpty()) {
    *error = QStringLiteral("--system-version needs a version text such as 7.1");
    return std::nullopt;
  }
  if (parser.isSet(addressBook)) {
    result.addressBook = platform::AddressBookStore::kindNamed(parser.value(addressBook));
    if (!result.addressBook) {
      *error = QStringLiteral("--address-book must be system or file, not \"%1\"").arg(parser.value(addressBook));
      return std::nullopt;
    }
  }
  result.screenshotDirectory = parser.value(screenshots);
  result.exitAfterFirstFrame = parser.isSet(exitAfterFirstFrame);
  for (const QCommandLineOption* option : {&home, &screenshots}) {
    if (parser.isSet(*option) && parser.value(*option).isEmpty()) {
      *error = QStringLiteral("--%1 needs a directory").arg(option->names().first());
      return std::nullopt;
    }
  }
  return result;
}

QString LaunchArguments::usage() {
  return QStringLiteral(
      "usage: nivora [--home DIR] [--screen 320x568|320x480] [--system-version TEXT] [--screenshots DIR]\n"
      "              [--address-book system|file] [--exit-after-first-frame] [--help] [--version]\n"
      "The missed-call reminder: the calls the service took while the handset was switched off or\n"
      "out of coverage, newest first, with names from the address book.\n"
      "  --home DIR             installation home (settings, documents, caches, address book)\n"
      "  --screen SIZE          handset screen in points (default 320x568)\n"
      "  --system-version TEXT  handset system version (default 8.0)\n"
      "  --screenshots DIR      go through every screen and state, write one PNG each into DIR, exit\n"
      "  --address-book KIND    where the contacts are: \"system\", the desktop's address book (the one\n"
      "                         GNOME Contacts keeps), or \"file\", the vCard file in the installation home;\n"
      "                         default: NIVORA_ADDRESS_BOOK, else the setting AddressBookKind, else system\n"
      "                         when its service answers on the session bus with an enabled address book,\n"
      "                         else file\n"
      "  --exit-after-first-frame\n"
      "                         once the first screen (the records tab, or registration before it) has drawn\n"
      "                         its first frame, print \"first frame after N ms\" (N counted from the start of\n"
      "                         the program) and exit, asking for nothing (not even address-book access);\n"
      "                         for start-up measurements\n"
      "  -h, --help             show this text and exit\n"
      "  -v, --version          show the version and exit\n");
}

QString LaunchArguments::versionText() { return QStringLiteral("nivora ") + ServiceEndpoints::shortVersion(); }
