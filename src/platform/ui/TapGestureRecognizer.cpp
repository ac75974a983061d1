#include "TapGestureRecognizer.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>

#include "Control.h"
#include "View.h"

namespace ui {

TapGestureRecognizer::TapGestureRecognizer(View* view, std::function<void()> action)
    : QObject(view), view_(view), action_(std::move(action)) {
  // Touches on subviews never pass through the view itself, so watch them where they go.
  qApp->installEventFilter(this);
}

TapGestureRecognizer::~TapGestureRecognizer() { qApp->removeEventFilter(this); }

bool TapGestureRecognizer::concerns(QObject* receiver) const {
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (!widget || !view_ || !view_->isVisible()) return false;
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (w == view_) return true;
    // Kinds of control with a tap of their own (buttons, fields) keep it; a plain control,
    // used as a background, has none, as on the handset.
    auto* control = qobject_cast<Control*>(w);
    if (control && control != view_ && control->metaObject() != &Control::staticMetaObject) return false;
  }
  return false;
}

bool TapGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!tracking_ && mouse->button() == Qt::LeftButton && concerns(watched)) {
        tracking_ = true;
        pressGlobal_ = mouse->globalPosition();
      }
      break;
    }
    case QEvent::MouseMove:
      if (tracking_ &&
          QLineF(pressGlobal_, static_cast<QMouseEvent*>(event)->globalPosition()).length() > Control::kTouchSlop) {
        tracking_ = false;
      }
      break;
    case QEvent::MouseButtonRelease: {
      if (!tracking_) break;
      tracking_ = false;
      auto* mouse = static_cast<QMouseEvent*>(event);
      const bool inside = view_ && view_->rect().contains(view_->mapFromGlobal(mouse->globalPosition()).toPoint());
      if (inside && QLineF(pressGlobal_, mouse->globalPosition()).length() <= Control::kTouchSlop && action_) action_();
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
