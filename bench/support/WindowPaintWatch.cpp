#include "support/WindowPaintWatch.h"

#include <poll.h>

// After Qt's headers: Xlib's macros (None, Bool, Status) would break them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

namespace bench {

namespace {

// Windows come and go while a program starts (and while the one before ends): a request
// about one already destroyed fails, which is no fault of the watch.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

WindowPaintWatch::~WindowPaintWatch() {
  if (display_) XCloseDisplay(display_);
}

bool WindowPaintWatch::open(const QString& displayName) {
  display_ = XOpenDisplay(displayName.toLatin1().constData());
  if (!display_) {
    errors_ = QStringLiteral("cannot connect to ") + displayName;
    return false;
  }
  int errorBase = 0;
  if (!XDamageQueryExtension(display_, &damageEventBase_, &errorBase)) {
    errors_ = QStringLiteral("the X server has no DAMAGE extension");
    return false;
  }
  XSetErrorHandler(ignoreErrors);
  XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
  XSync(display_, False);
  return true;
}

void WindowPaintWatch::reset() {
  XSync(display_, False);
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
  }
  for (const unsigned long damage : std::as_const(damages_)) XDamageDestroy(display_, damage);
  damages_.clear();
  drawnAt_.reset();
  XSync(display_, False);
}

std::optional<qint64> WindowPaintWatch::waitForFirstFrame(const QElapsedTimer& clock, QSize smallest, int timeoutMs) {
  const qint64 deadline = clock.nsecsElapsed() + qint64(timeoutMs) * 1000000;
  while (!drawnAt_) {
    handlePendingEvents(clock, smallest);
    if (drawnAt_) break;
    const qint64 left = deadline - clock.nsecsElapsed();
    if (left <= 0) break;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, int(left / 1000000) + 1);
  }
  return drawnAt_;
}

void WindowPaintWatch::handlePendingEvents(const QElapsedTimer& clock, QSize smallest) {
  while (!drawnAt_ && XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
    const qint64 seenAt = clock.nsecsElapsed();
    unsigned long changed = 0;
    if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display_)) {
      // Watched from its creation, so no drawing between its mapping and the watch is missed.
      watch(event.xcreatewindow.window);
    } else if (event.type == MapNotify && damages_.contains(event.xmap.window)) {
      changed = event.xmap.window;
    } else if (event.type == damageEventBase_ + XDamageNotify) {
      const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
      // Subtracted, so the next drawing reports again.
      XDamageSubtract(display_, notify.damage, 0, 0);
      changed = notify.drawable;
    }
    if (changed && showsDrawnContent(changed, smallest)) drawnAt_ = seenAt;
  }
}

void WindowPaintWatch::watch(unsigned long window) {
  XWindowAttributes attributes;
  // An input-only window draws nothing and cannot be watched.
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.c_class != InputOutput) return;
  damages_.insert(window, XDamageCreate(display_, window, XDamageReportNonEmpty));
}

bool WindowPaintWatch::showsDrawnContent(unsigned long window, QSize smallest) const {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, window, &attributes) || attributes.map_state != IsViewable ||
      attributes.override_redirect || attributes.width < smallest.width() || attributes.height < smallest.height())
    return false;
  XImage* image =
      XGetImage(display_, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long first = XGetPixel(image, 0, 0);
  bool twoColours = false;
  for (int y = 0; y < image->height && !twoColours; ++y)
    for (int x = 0; x < image->width && !twoColours; ++x) twoColours = XGetPixel(image, x, y) != first;
  XDestroyImage(image);
  return twoColours;
}

}  // namespace bench
