#include "FirstFrameProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "AppDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

FirstFrameProbe::FirstFrameProbe(const AppDelegate* app, std::function<void()> onFirstFrame)
    : app_(app), onFirstFrame_(std::move(onFirstFrame)) {
  QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameProbe::isFirstScreenPainting(QObject* watched) const {
  ui::ViewController* shown = app_->window() ? app_->window()->rootViewController() : nullptr;
  if (auto* tabs = qobject_cast<ui::TabBarController*>(shown)) shown = tabs->selectedViewController();
  if (auto* navigation = qobject_cast<ui::NavigationController*>(shown)) shown = navigation->topViewController();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  if (isCoverPainting(widget)) return true;
  if (!shown || !shown->isViewLoaded()) return false;
  QWidget* view = shown->view();
  return widget == view || view->isAncestorOf(widget);
}

bool FirstFrameProbe::isCoverPainting(const QWidget* widget) const {
  const ui::Window* window = app_->window();
  ui::ViewController* root = window ? window->rootViewController() : nullptr;
  return window && widget->parentWidget() == window && widget->geometry() == window->rect() &&
         !(root && root->isViewLoaded() && root->view() == widget);
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && isFirstScreenPainting(watched)) {
    // Seen: no other event needs looking at.
    QCoreApplication::instance()->removeEventFilter(this);
    // Queued: the frame is complete (every widget painted and flushed) when control is
    // back in the event loop.
    QTimer::singleShot(0, this, [this] { onFirstFrame_(); });
  }
  return QObject::eventFilter(watched, event);
}
