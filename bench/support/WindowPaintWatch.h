#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QSize>
#include <QString>
#include <optional>

struct _XDisplay;

namespace bench {

// Sees from outside, as one more client of the X server, when a program's first frame is on
// the screen: a top-level window mapped since reset() whose pixels hold drawn content. The
// program is not asked: its window's changes are reported by the server's DAMAGE extension
// (watched from the window's creation, seen through SubstructureNotify on the root), and each
// report is checked by reading the window's pixels back. A window counts as drawn once it
// shows more than one colour: before the program draws, a mapped window shows the root's
// even black through it, and a frame that has only cleared the window is not yet its content.
// REQUIRES: one thread.
class WindowPaintWatch {
 public:
  WindowPaintWatch() = default;
  WindowPaintWatch(const WindowPaintWatch&) = delete;
  WindowPaintWatch& operator=(const WindowPaintWatch&) = delete;
  ~WindowPaintWatch();

  // Connects to the display; false (errors() says why) when it cannot, or when the server
  // has no DAMAGE extension.
  bool open(const QString& displayName);
  QString errors() const { return errors_; }

  // Forgets every window seen so far. Call it before starting the program.
  void reset();
  // The moment on `clock` (in nanoseconds) at which a top-level window at least `smallest`
  // in size first showed drawn content; nothing when none did within `timeoutMs`.
  std::optional<qint64> waitForFirstFrame(const QElapsedTimer& clock, QSize smallest, int timeoutMs);

 private:
  void handlePendingEvents(const QElapsedTimer& clock, QSize smallest);
  void watch(unsigned long window);
  bool showsDrawnContent(unsigned long window, QSize smallest) const;

  _XDisplay* display_ = nullptr;
  int damageEventBase_ = 0;
  // Each watched window's damage object.
  QHash<unsigned long, unsigned long> damages_;
  std::optional<qint64> drawnAt_;
  QString errors_;
};

}  // namespace bench
