#include "NewCallsNotice.h"

#include <QGuiApplication>

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "records/NewCallsAnnouncement.h"

namespace {

// As the desktop entry and the icon are installed.
const QString kApplicationName = QStringLiteral("Nivora");
const QString kDesktopEntry = QStringLiteral("app.nivora.Nivora");
// A tab item has room for two digits.
constexpr int kLargestShownCount = 99;

// The screen as its tab holds it: its navigation container, else itself.
ui::ViewController* tabChild(ui::ViewController* screen) {
  if (ui::NavigationController* navigation = screen->navigationController()) return navigation;
  return screen;
}

}  // namespace

NewCallsNotice::NewCallsNotice(ui::ViewController* screen)
    : QObject(screen), screen_(screen), notifications_(kApplicationName, kDesktopEntry, kDesktopEntry) {
  connect(&notifications_, &platform::DesktopNotifications::activated, this, &NewCallsNotice::showScreen);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) screenMayBeSeen();
  });
}

void NewCallsNotice::announce(const NewCallsAnnouncement& announcement) {
  notifications_.notify(announcement.summary(), announcement.newestCaller());
  if (!screenIsSeen()) setUnseen(unseen_ + announcement.count());
}

void NewCallsNotice::screenMayBeSeen() {
  if (screenIsSeen()) setUnseen(0);
}

bool NewCallsNotice::screenIsSeen() const {
  if (!screen_ || !screen_->isViewLoaded() || !screen_->isAppearing()) return false;
  const ui::Window* window = screen_->view()->window();
  return window && window->isVisible() && !window->isMinimized();
}

void NewCallsNotice::showScreen() {
  if (!screen_) return;
  if (ui::TabBarController* tabs = screen_->tabBarController()) {
    const int index = int(tabs->viewControllers().indexOf(tabChild(screen_)));
    if (index >= 0) tabs->setSelectedIndex(index);
  }
  if (ui::Window* window = ui::Window::mainWindow()) {
    if (window->isMinimized()) window->showNormal();
    window->raise();
    window->activateWindow();
  }
  screenMayBeSeen();
}

void NewCallsNotice::setUnseen(int count) {
  unseen_ = count;
  if (!screen_) return;
  // The badge is cut at its largest count; a screen reader says the whole count.
  screen_->tabBarItem()->setAccessibilityBadgeText(count == 0 ? QString() : QStringLiteral("%1 个未接来电").arg(count));
  screen_->tabBarItem()->setBadgeValue(count == 0                   ? QString()
                                       : count > kLargestShownCount ? QStringLiteral("%1+").arg(kLargestShownCount)
                                                                    : QString::number(count));
}
