#include "support/AppDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSize>

#include "platform/env/HandsetEnvironment.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/EventLoop.h"
#include "support/TestHome.h"

void AppDriver::useHandset() {
  ui::Animation::setEnabled(false);
  testing_support::handset().setMainScreenSize(QSize(320, 568));
  testing_support::handset().setSystemVersion(QStringLiteral("8.0"));
}

void AppDriver::settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool AppDriver::waitUntil(const std::function<bool()>& condition, double seconds) {
  return runEventsUntil(condition, std::chrono::milliseconds(qint64(seconds * 1000)));
}

ui::ViewController* AppDriver::topViewController(ui::Window* window) {
  ui::ViewController* shown = window ? window->rootViewController() : nullptr;
  if (auto* tabs = qobject_cast<ui::TabBarController*>(shown)) shown = tabs->selectedViewController();
  // A presented screen covers the stack it came from, and may itself be a stack.
  while (shown) {
    if (auto* navigation = qobject_cast<ui::NavigationController*>(shown)) shown = navigation->topViewController();
    if (!shown || !shown->presentedViewController()) break;
    shown = shown->presentedViewController();
  }
  return shown;
}

bool AppDriver::overlayShowing(ui::Window* window) {
  for (ui::ProgressHUD* overlay : window->findChildren<ui::ProgressHUD*>()) {
    if (overlay->isShowing()) return true;
  }
  return false;
}

ui::AlertView* AppDriver::shownAlert() {
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* alert = qobject_cast<ui::AlertView*>(widget);
    if (alert && alert->isShown()) return alert;
  }
  return nullptr;
}
