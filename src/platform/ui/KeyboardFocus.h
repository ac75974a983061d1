#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace ui {

class Control;
class FocusRing;
class View;
class Window;

// The keyboard of a desktop program over the kit. Keys act on the front of the screen: the
// top-most layer or presented screen that covers it (an alert, a sheet), else the root's
// screen (the screen window itself without one); what lies behind never takes a key. Tab and Shift+Tab move the focus
// through the front's visible, enabled controls in reading order (top to bottom, left to right); a table is one stop,
// whose selected row's own controls follow it. While the focus has come from the keyboard the kit draws a ring round
// the focused control or row; a click puts it away. A key the focused control leaves goes to the front: an alert's
// cancel button for Escape, else the key commands of the front screen (ViewController::addKeyCommand); Enter and Space
// on a table choose its selected row as a tap does.
//
// One per screen window, made by it. REQUIRES: main thread.
class KeyboardFocus : public QObject {
  Q_OBJECT

 public:
  explicit KeyboardFocus(Window* screen);
  ~KeyboardFocus() override;

  // The part of the screen window that keys act on now; null without a screen.
  static View* front();
  // Whether `widget` lies in front().
  static bool isInFront(const QWidget* widget);
  // The stops of Tab in front(), in order.
  static QList<View*> chain();
  // The stop of chain() that holds the keyboard focus, or null.
  static View* focusedView();
  // Gives `view` the focus as Tab does (with the ring).
  static void focusByKeyboard(View* view);
  // Moves the focus one stop on (or back), from the first (last) stop when none has it.
  static void moveFocus(bool forward);
  // The ring follows a change of what it is drawn round (a table's selected row).
  static void focusedPartChanged();
  // Where the ring is drawn, in the screen window; empty while it is not shown.
  static QRectF ringRect();
  // A key the focus widget and its superviews left; true when the front took it.
  static bool keyPressed(QKeyEvent* event);
  // A sheet of its own laid over the whole screen (no alert, no presented screen) names the
  // control that Escape presses while it is in front: its close button.
  static void setEscapeControl(View* sheet, Control* control);
  // The focused widget is hidden, or covered by a new front: it loses the focus, and has it
  // back (with the ring if it had it) once it is a stop of Tab again, unless another widget
  // took the focus meanwhile.
  static void focusHidden(QWidget* focused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeRing();
  // Takes the keyboard from `focused` unless it is in one of the stops of Tab.
  void dropFocusOutOfFront(QWidget* focused);
  // A new front covers the focus widget: focusHidden.
  void coverFocus();
  void restoreLostFocus();

  Window* screen_;
  FocusRing* ring_ = nullptr;
  bool byKeyboard_ = false;
  // What the ring is drawn round: the focused control, or a table's selected cell.
  QPointer<QWidget> ringTarget_;
  // The widget focusHidden took the focus from, and whether the keyboard had led there.
  QPointer<QWidget> lost_;
  bool lostByKeyboard_ = false;
};

}  // namespace ui
