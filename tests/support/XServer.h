#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QString>

struct _XDisplay;

// A private X server (Xvfb on a display number of its own) for one test, and a client of
// it that acts as the person at the keyboard: keys and clicks go in through the XTEST
// extension, so they travel X server -> the program's platform plugin -> its widgets,
// exactly as a real keyboard's do. Stopped when destroyed. REQUIRES: one thread.
class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();

  // Starts Xvfb with a screen of `size` pixels and connects to it; false (errors() says
  // why) when it did not start.
  bool start(const QString& xvfbPath, QSize size);
  QString errors() const { return errors_; }
  // ":N", for the DISPLAY of the programs it serves.
  QString displayName() const { return displayName_; }

  // Whether a top-level window of `size` is mapped on the screen.
  bool hasWindowOfSize(QSize size) const;
  // The whole screen as it is shown.
  QImage grab() const;

  // Types `text` (characters of the US keyboard) key by key.
  void type(const QString& text);
  // Presses and releases the key of an X key name ("Return", "KP_Enter", "Escape", "Tab"),
  // while holding the modifier key of that name ("Control_L", "Shift_L") if one is given.
  void pressKey(const char* keyName, const char* modifierName = nullptr);
  void click(QPoint point);
  // Presses at `from`, moves to `to` in small steps and holds still before letting go, so
  // nothing flies on.
  void drag(QPoint from, QPoint to);

 private:
  // With the modifier's key code held, if not 0.
  void pressKeycode(unsigned keycode, unsigned modifier);
  void moveTo(QPoint point);
  void flush() const;

  QProcess xvfb_;
  _XDisplay* display_ = nullptr;
  QString displayName_;
  QString errors_;
};
