#pragma once

#include <QMap>
#include <QPointer>
#include <functional>

#include "View.h"

class QMouseEvent;

namespace ui {

class ScrollView;

// A view that tracks touches and sends actions: touch down, touch up inside (within 70
// points of the control, as on the handset), value changed; a text field also sends
// editing did begin and editing did end as it gains and loses the keyboard, editing changed
// and, when Return is pressed in it, editing did end on exit. A drag that starts on a control
// inside a scroll view is handed to the scroll view once the finger has moved more than the
// touch slop, so content scrolls wherever it is touched. A disabled control (QWidget's
// enabled flag) passes its touches to its superview. With the keyboard focus (KeyboardFocus),
// Enter and Space send touch up inside, as a tap does.
class Control : public View {
  Q_OBJECT

 public:
  enum class Event {
    TouchDown,
    TouchUpInside,
    ValueChanged,
    EditingDidBegin,
    EditingChanged,
    EditingDidEnd,
    EditingDidEndOnExit
  };
  using Action = std::function<void(Control* sender)>;
  static constexpr double kTouchSlop = 10;

  explicit Control(const QRectF& frame = QRectF());

  void addAction(Event event, Action action);
  void sendActions(Event event);

  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);
  bool isTracking() const { return tracking_; }
  // Where the last touch on the control was, in its bounds.
  QPointF lastTouchPoint() const { return lastTouch_; }
  // Whether Tab stops here: not on controls that only a touch at a point can use.
  virtual bool takesKeyboardFocus() const { return true; }

 protected:
  virtual void stateDidChange() { update(); }
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool touchInside(const QPointF& point) const;
  ScrollView* scrollViewTakingDrag(const QPointF& delta) const;

  QMultiMap<Event, Action> actions_;
  bool highlighted_ = false;
  bool selected_ = false;
  bool tracking_ = false;
  QPointF pressPoint_;
  QPointF lastTouch_;
  qint64 pressTime_ = 0;
  bool handedOff_ = false;
  QPointer<ScrollView> handedTo_;
};

}  // namespace ui
