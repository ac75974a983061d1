#include "StatusBar.h"

#include "Screen.h"
#include "SystemVersion.h"
#include "Window.h"
#include "platform/notify/NotificationCenter.h"

namespace ui {
namespace {

bool barHidden = false;
StatusBar::Style barStyle = StatusBar::Style::Default;
StatusBar::Orientation barOrientation = StatusBar::Orientation::Portrait;

void changed() {
  if (Window* screen = Window::mainWindow()) screen->statusBarDidChange();
}

}  // namespace

bool StatusBar::hidden() { return barHidden; }

void StatusBar::setHidden(bool hidden) {
  if (barHidden == hidden) return;
  barHidden = hidden;
  changed();
}

StatusBar::Style StatusBar::style() { return barStyle; }

void StatusBar::setStyle(Style style) {
  if (barStyle == style) return;
  barStyle = style;
  changed();
}

QRectF StatusBar::frame() {
  if (barHidden) return QRectF();
  const QRectF screen = Screen::bounds();
  switch (barOrientation) {
    case Orientation::Portrait:
      break;
    case Orientation::PortraitUpsideDown:
      return QRectF(0, screen.height() - kHeight, screen.width(), kHeight);
    case Orientation::LandscapeLeft:
      return QRectF(0, 0, kHeight, screen.height());
    case Orientation::LandscapeRight:
      return QRectF(screen.width() - kHeight, 0, kHeight, screen.height());
  }
  return QRectF(0, 0, screen.width(), kHeight);
}

bool StatusBar::overlaysContent() { return SystemVersion::atLeast(7); }

StatusBar::Orientation StatusBar::statusBarOrientation() { return barOrientation; }

bool StatusBar::isLandscape(Orientation orientation) {
  return orientation == Orientation::LandscapeLeft || orientation == Orientation::LandscapeRight;
}

void StatusBar::setStatusBarOrientation(Orientation orientation) {
  if (barOrientation == orientation) return;
  barOrientation = orientation;
  platform::NotificationCenter::defaultCenter().postNotificationName(kWillChangeStatusBarFrameNotification, {},
                                                                     {{kStatusBarFrameUserInfoKey, frame()}});
}

}  // namespace ui
