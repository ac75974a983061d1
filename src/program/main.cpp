#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <cstdio>

#include "app/AddressBookAccessPrompt.h"
#include "app/AppDelegate.h"
#include "app/FirstFrameProbe.h"
#include "app/InstallationLock.h"
#include "app/LaunchArguments.h"
#include "app/SystemUrlHandlers.h"
#include "platform/application/Application.h"
#include "platform/application/TerminationSignals.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/contacts/AddressBookStore.h"
#include "platform/env/BackgroundThreads.h"
#include "platform/env/Device.h"
#include "platform/env/FirstFrame.h"
#include "platform/env/HandsetEnvironment.h"
#include "platform/env/Paths.h"
#include "platform/net/CurlLibrary.h"
#include "platform/ui/Font.h"
#include "tour/ScreenshotTour.h"

namespace {

// Exit codes: 2 for arguments that do not fit (a home that cannot be made among them), 3 when
// the installation is in use.
constexpr int kExitBadArguments = 2;
constexpr int kExitInstallationInUse = 3;

const QStringList kHeadlessPlatforms{QStringLiteral("offscreen"), QStringLiteral("minimal")};

QStringList argumentList(int argc, char** argv) {
  QStringList list;
  for (int i = 0; i < argc; ++i) list << QString::fromLocal8Bit(argv[i]);
  return list;
}

// The handset the program runs as: its home and values come from the launch options.
// Never destroyed: background work may reach it until the process ends (a refresh whose
// answer only a later launch reads is not waited for, and may still be asking it).
platform::HandsetEnvironment& handset() {
  static auto* const environment = new platform::HandsetEnvironment(platform::Environment::current());
  return *environment;
}

void useHome(const QString& home) { handset().setHome(home); }

// The tour starts on a fresh installation that holds the address book of the given one
// (the demo installation's sample contacts), so names show in the pictures.
bool prepareTourHome(const QString& tourHome, const QString& contactsFrom) {
  QString source;
  if (!contactsFrom.isEmpty()) {
    useHome(contactsFrom);
    source = platform::AddressBookDatabase::contactsFilePath();
  }
  useHome(tourHome);
  if (source.isEmpty() || !QFile::exists(source)) return true;
  const QString target = platform::AddressBookDatabase::contactsFilePath();
  return QDir().mkpath(QFileInfo(target).path()) && QFile::copy(source, target);
}

int runScreenshotTour(const QString& directory, const QString& contactsFrom) {
  // Static: removed at exit, after the address book has stopped watching its files there.
  static QTemporaryDir tourHome;
  if (!tourHome.isValid() || !prepareTourHome(tourHome.path(), contactsFrom)) {
    std::fprintf(stderr, "nivora: cannot prepare a fresh installation for the screenshots\n");
    return 1;
  }
  // The pictures show the sample contacts copied above, whatever the desktop keeps.
  platform::AddressBookStore::request(platform::AddressBookKind::File);
  AddressBookAccessPrompt::install();
  return ScreenshotTour(directory).run(screenshotSteps());
}

// The program's result, once no background thread is left to outlive the objects it uses
// and no request left running can set up libcurl while the process ends.
int stoppingBackgroundThreads(int result) {
  platform::BackgroundThreads::stopAll();
  platform::CurlLibrary::endLoading();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  QString error;
  const std::optional<LaunchArguments> arguments = LaunchArguments::parse(argumentList(argc, argv), &error);
  if (!arguments) {
    std::fprintf(stderr, "nivora: %s\n%s", qPrintable(error), qPrintable(LaunchArguments::usage()));
    return kExitBadArguments;
  }
  if (arguments->helpRequested || arguments->versionRequested) {
    const QString text = arguments->helpRequested ? LaunchArguments::usage() : LaunchArguments::versionText() + u'\n';
    std::fputs(qPrintable(text), stdout);
    return 0;
  }
  // Before anything reads the installation home.
  platform::Environment::install(&handset());
  if (!arguments->home.isEmpty()) useHome(arguments->home);
  if (arguments->addressBook) platform::AddressBookStore::request(*arguments->addressBook);
  const bool tour = !arguments->screenshotDirectory.isEmpty();
  // Pictures need no display.
  if (tour && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

  QApplication application(argc, argv);
  // Lets the desktop match the window with the installed entry (its name and icon).
  QGuiApplication::setDesktopFileName(QStringLiteral("app.nivora.Nivora"));
  if (arguments->screenSize) handset().setMainScreenSize(*arguments->screenSize);
  if (!arguments->systemVersion.isEmpty()) handset().setSystemVersion(arguments->systemVersion);
  if (tour) return stoppingBackgroundThreads(runScreenshotTour(arguments->screenshotDirectory, arguments->home));

  // A first start makes its home, and says so: a mistyped --home makes one too.
  const QString home = QDir::toNativeSeparators(handset().home());
  if (!QFileInfo::exists(home)) {
    if (!QDir().mkpath(home)) {
      std::fprintf(stderr, "nivora: cannot create the installation home at %s\n", qPrintable(home));
      return kExitBadArguments;
    }
    std::fprintf(stderr, "nivora: created the installation home at %s\n", qPrintable(home));
  }
  // Held until the process ends. The tour runs in a fresh home of its own and needs none.
  InstallationLock lock;
  QString problem;
  const InstallationLock::Result locked = lock.acquire(&problem);
  // On a home that can only be read the records screen tells the user why nothing new is
  // stored, as for any store that cannot be written.
  if (locked != InstallationLock::Result::Held) std::fprintf(stderr, "nivora: %s\n", qPrintable(problem));
  if (locked == InstallationLock::Result::Refused) {
    // Started from a desktop, no one reads standard error.
    if (!kHeadlessPlatforms.contains(QGuiApplication::platformName()))
      QMessageBox::warning(nullptr, QStringLiteral("Nivora"), problem);
    return kExitInstallationInUse;
  }
  // Only once the program is sure to run: a thread still reading fonts when an early return
  // takes the application away would abort the process.
  ui::Font::readAhead();
  TerminationSignals::install();
  // A measurement has no one to answer; unanswered, the access stays undetermined.
  if (!arguments->exitAfterFirstFrame) AddressBookAccessPrompt::install();
  installSystemUrlHandlers();
  AppDelegate delegate;
  platform::FirstFrame::hold();
  const bool exitAfterFirstFrame = arguments->exitAfterFirstFrame;
  FirstFrameProbe probe(&delegate, [sinceStart, exitAfterFirstFrame] {
    if (exitAfterFirstFrame) {
      std::printf("first frame after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
      std::fflush(stdout);
      QCoreApplication::quit();
    }
    // Also when quitting: what waited for the frame starts as it would, and the exit treats
    // it as any other background work.
    platform::FirstFrame::release();
  });
  Application::sharedApplication().launch(&delegate);
  return stoppingBackgroundThreads(application.exec());
}
