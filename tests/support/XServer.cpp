#include "support/XServer.h"

#include <QDeadlineTimer>
#include <QThread>

// After Qt's headers: Xlib's macros (None, Bool, Status) would break them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// A person's pace: the program sees separate presses, and drags move at a finger's speed.
constexpr int kKeyPauseMs = 30;
constexpr int kDragSteps = 12;
constexpr int kDragStepMs = 20;
constexpr int kHoldMs = 300;

}  // namespace

XServer::~XServer() {
  if (display_) XCloseDisplay(display_);
  if (xvfb_.state() != QProcess::NotRunning) {
    xvfb_.terminate();
    if (!xvfb_.waitForFinished(10000)) xvfb_.kill();
  }
}

bool XServer::start(const QString& xvfbPath, QSize size) {
  // Xvfb picks a free display number and writes it to the descriptor given: its output.
  xvfb_.start(xvfbPath, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  const QDeadlineTimer deadline(30000);
  while (!xvfb_.canReadLine() && !deadline.hasExpired() && xvfb_.state() != QProcess::NotRunning)
    xvfb_.waitForReadyRead(100);
  bool ok = false;
  const int number = QString::fromLatin1(xvfb_.readLine()).trimmed().toInt(&ok);
  if (!ok) {
    errors_ = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(xvfb_.readAllStandardError());
    return false;
  }
  displayName_ = QStringLiteral(":%1").arg(number);
  display_ = XOpenDisplay(displayName_.toLatin1().constData());
  if (!display_) {
    errors_ = QStringLiteral("cannot connect to ") + displayName_;
    return false;
  }
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) {
    errors_ = QStringLiteral("the X server has no XTEST extension");
    return false;
  }
  return true;
}

bool XServer::hasWindowOfSize(QSize size) const {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    found = XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width == size.width() && attributes.height == size.height();
  }
  if (children) XFree(children);
  return found;
}

QImage XServer::grab() const {
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, root, &attributes);
  XImage* image =
      XGetImage(display_, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
  if (!image) return {};
  // A 24-bit screen is served as 32-bit pixels, 0xRRGGBB in the machine's order.
  QImage picture = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                          image->bytes_per_line, QImage::Format_RGB32)
                       .copy();
  XDestroyImage(image);
  return picture;
}

void XServer::type(const QString& text) {
  for (const QChar c : text) {
    const KeySym symbol = c.unicode();  // a Latin-1 character's key symbol is its code
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != symbol;
    pressKeycode(code, shifted ? XKeysymToKeycode(display_, XK_Shift_L) : 0);
  }
}

void XServer::pressKey(const char* keyName, const char* modifierName) {
  pressKeycode(XKeysymToKeycode(display_, XStringToKeysym(keyName)),
               modifierName ? XKeysymToKeycode(display_, XStringToKeysym(modifierName)) : 0);
}

void XServer::pressKeycode(unsigned keycode, unsigned modifier) {
  if (modifier) XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
  XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
  if (modifier) XTestFakeKeyEvent(display_, modifier, False, CurrentTime);
  flush();
  QThread::msleep(kKeyPauseMs);
}

void XServer::moveTo(QPoint point) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), point.x(), point.y(), CurrentTime);
  flush();
}

void XServer::click(QPoint point) {
  moveTo(point);
  QThread::msleep(kKeyPauseMs);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  flush();
  QThread::msleep(kKeyPauseMs * 3);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  flush();
  QThread::msleep(kKeyPauseMs);
}

void XServer::drag(QPoint from, QPoint to) {
  moveTo(from);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  flush();
  for (int step = 1; step <= kDragSteps; ++step) {
    QThread::msleep(kDragStepMs);
    moveTo(from + (to - from) * step / kDragSteps);
  }
  QThread::msleep(kHoldMs);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  flush();
  QThread::msleep(kKeyPauseMs);
}

void XServer::flush() const { XSync(display_, False); }
