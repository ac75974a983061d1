#include "ScreenshotTour.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cstdio>

#include "app/AppDelegate.h"
#include "kits/FeedbackKit.h"
#include "platform/application/Application.h"
#include "platform/contacts/AddressBookDatabase.h"
#include "platform/contacts/VCard.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

// The demo scenario's address book, compiled into this static library, whose resource
// registration the linker would drop unless called by hand. Outside any namespace, as
// Q_INIT_RESOURCE requires.
static void initialiseDemoContactsResource() { Q_INIT_RESOURCE(DemoContacts); }

namespace {

// The pictures show names from the demo scenario's address book (the records search looks
// one up), so an installation without an address book is given that one first, as
// `nivora-tool contacts import` would add it.
bool provideDemoContacts() {
  if (QFile::exists(platform::AddressBookDatabase::contactsFilePath())) return true;
  initialiseDemoContactsResource();
  QFile demo(QStringLiteral(":/tour/demo-contacts.vcf"));
  if (!demo.open(QIODevice::ReadOnly)) return false;
  std::vector<platform::AddressBookPerson> people = platform::vcard::read(demo.readAll());
  platform::AddressBookDatabase::Contents after;
  QString error;
  if (platform::AddressBookDatabase::shared().commit({}, people, &after, &error)) return true;
  std::fprintf(stderr, "nivora: cannot give the tour the demo address book: %s\n", qPrintable(error));
  return false;
}

}  // namespace

ScreenshotTour::ScreenshotTour(QString directory) : directory_(std::move(directory)) {}

ScreenshotTour::~ScreenshotTour() = default;

int ScreenshotTour::run(const QList<ScreenshotStep>& steps) {
  if (!QDir().mkpath(directory_)) {
    std::fprintf(stderr, "nivora: cannot create %s\n", qPrintable(directory_));
    return 1;
  }
  if (!provideDemoContacts()) return 1;
  ui::Animation::setEnabled(false);
  launch();
  for (const ScreenshotStep& step : steps) {
    ++number_;
    name_ = step.name;
    failure_.clear();
    captured_ = false;
    if (!step.reach(*this) || (!captured_ && !capture())) {
      std::fprintf(stderr, "nivora: screenshot %d (%s) not taken: %s\n", number_, qPrintable(name_),
                   qPrintable(failure_.isEmpty() ? QStringLiteral("no reason given") : failure_));
      return 1;
    }
    if (step.leave) step.leave(*this);
  }
  app_.reset();
  // Exchanges still under way end before the process does.
  kits::FeedbackKit::sharedInstance().waitUntilIdle();
  pause(0.5);
  return 0;
}

bool ScreenshotTour::capture() {
  pause(0.05);
  // The number is padded to two digits so that files sort in tour order: step 6 named
  // "guide-access-granted" becomes "06-guide-access-granted.png".
  const QString path =
      QDir(directory_).filePath(QStringLiteral("%1-%2.png").arg(number_, 2, 10, QLatin1Char('0')).arg(name_));
  if (!ui::Snapshot::writePng(app_->window(), path)) return fail(QStringLiteral("cannot write ") + path);
  captured_ = true;
  std::printf("%s\n", qPrintable(path));
  std::fflush(stdout);
  return true;
}

void ScreenshotTour::launch() {
  app_ = std::make_unique<AppDelegate>();
  Application::sharedApplication().launch(app_.get());
}

// The old delegate is told of the end while it still exists, then destroyed before the new one is
// made, so two never live at once. Pointers to the old delegate must not be used afterwards; ask
// app() again.
void ScreenshotTour::relaunch() {
  app_->applicationWillTerminate();
  app_.reset();
  pause(0.05);
  launch();
}

// The condition is tested before the deadline, so one that already holds succeeds even with zero
// seconds.
bool ScreenshotTour::waitUntil(const std::function<bool()>& condition, double seconds) {
  const QDeadlineTimer deadline(qint64(seconds * 1000));
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents does not carry out deleteLater by itself here, so those deletions are flushed
    // explicitly; objects can therefore disappear during a wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(5);
  }
  return true;
}

void ScreenshotTour::pause(double seconds) {
  const QDeadlineTimer deadline(qint64(seconds * 1000));
  // The extra second keeps waitUntil's own limit out of the way: pause(0.5) ends at its 500 ms
  // deadline, well before the 1500 ms limit.
  waitUntil([&deadline] { return deadline.hasExpired(); }, seconds + 1);
}

void ScreenshotTour::tap(ui::Control* control) { control->sendActions(ui::Control::Event::TouchUpInside); }

ui::ViewController* ScreenshotTour::topViewController() const {
  ui::ViewController* shown = app_->window()->rootViewController();
  // A screen presented from the root itself (the store sheet) covers the tabs.
  if (shown && !shown->presentedViewController()) {
    // Tabs are unwrapped before navigation, since each tab may hold a navigation stack; a root
    // that is itself a navigation container is handled by the second test alone.
    if (auto* tabs = qobject_cast<ui::TabBarController*>(shown)) shown = tabs->selectedViewController();
    if (auto* navigation = qobject_cast<ui::NavigationController*>(shown)) shown = navigation->topViewController();
  }
  while (shown && shown->presentedViewController()) shown = shown->presentedViewController();
  return shown;
}

bool ScreenshotTour::fail(const QString& reason) {
  failure_ = reason;
  return false;
}
