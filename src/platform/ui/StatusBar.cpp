#include "StatusBar.h"

#include "Screen.h"
#include "SystemVersion.h"
#include "Window.h"

namespace ui {
namespace {

bool barHidden = false;
StatusBar::Style barStyle = StatusBar::Style::Default;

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
  return QRectF(0, 0, Screen::bounds().width(), kHeight);
}

bool StatusBar::overlaysContent() { return SystemVersion::atLeast(7); }

}  // namespace ui
