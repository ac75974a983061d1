#include "Control.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPointer>

#include "KeyboardFocus.h"
#include "ScrollView.h"

namespace ui {
namespace {

constexpr double kTrackingMargin = 70;

}  // namespace

Control::Control(const QRectF& frame) : View(frame) {}

void Control::addAction(Event event, Action action) { actions_.insert(event, std::move(action)); }

void Control::sendActions(Event event) {
  // An action may delete the control (a screen closing itself); copy what runs first.
  const QList<Action> toRun = actions_.values(event);
  QPointer<Control> self(this);
  for (auto it = toRun.crbegin(); it != toRun.crend(); ++it) {
    if (!self) return;
    (*it)(this);
  }
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

void Control::keyPressEvent(QKeyEvent* event) {
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const int key = event->key();
  const bool activates = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  // Behind an alert or a sheet a control keeps its focus but takes no key.
  if (!plain || !activates || event->isAutoRepeat() || !isEnabled() || !KeyboardFocus::isInFront(this)) {
    View::keyPressEvent(event);
    return;
  }
  event->accept();
  sendActions(Event::TouchUpInside);
}

void Control::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) stateDidChange();
  View::changeEvent(event);
}

bool Control::touchInside(const QPointF& point) const {
  return bounds().adjusted(-kTrackingMargin, -kTrackingMargin, kTrackingMargin, kTrackingMargin).contains(point);
}

ScrollView* Control::scrollViewTakingDrag(const QPointF& delta) const {
  for (View* view = superview(); view; view = view->superview()) {
    if (auto* scroll = qobject_cast<ScrollView*>(view)) {
      if (scroll->takesDrag(delta)) return scroll;
    }
  }
  return nullptr;
}

void Control::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  tracking_ = true;
  handedOff_ = false;
  handedTo_ = nullptr;
  pressPoint_ = event->position();
  lastTouch_ = pressPoint_;
  pressTime_ = qint64(event->timestamp());
  setHighlighted(true);
  sendActions(Event::TouchDown);
}

void Control::mouseMoveEvent(QMouseEvent* event) {
  if (!tracking_) return;
  if (handedOff_) {
    if (!handedTo_) return;
    handedTo_->touchMoved(handedTo_->mapFromGlobal(event->globalPosition()), qint64(event->timestamp()));
    return;
  }
  lastTouch_ = event->position();
  const QPointF delta = event->position() - pressPoint_;
  if (QLineF(QPointF(), delta).length() > kTouchSlop) {
    if (ScrollView* scroll = scrollViewTakingDrag(delta)) {
      handedTo_ = scroll;
      handedOff_ = true;
      setHighlighted(false);
      const QPointF origin = scroll->mapFromGlobal(mapToGlobal(QPointF(0, 0)));
      scroll->touchBegan(origin + pressPoint_, pressTime_);
      scroll->touchMoved(origin + event->position(), qint64(event->timestamp()));
      return;
    }
  }
  setHighlighted(touchInside(event->position()));
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
  if (!tracking_ || event->button() != Qt::LeftButton) return;
  tracking_ = false;
  if (handedOff_) {
    handedOff_ = false;
    QPointer<ScrollView> scroll = handedTo_;
    handedTo_ = nullptr;
    if (scroll) scroll->touchEnded(scroll->mapFromGlobal(event->globalPosition()), qint64(event->timestamp()));
    return;
  }
  lastTouch_ = event->position();
  setHighlighted(false);
  if (touchInside(event->position()) && isEnabled()) sendActions(Event::TouchUpInside);
}

}  // namespace ui
