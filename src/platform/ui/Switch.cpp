#include "Switch.h"

#include <QPainter>
#include <QPainterPath>

#include "accessibility/AccessibilityEvents.h"

namespace ui {
namespace {

const QColor kOnColour(76, 217, 100);
const QColor kRimColour(229, 229, 234);

}  // namespace

Switch::Switch(const QPointF& origin) : Control(QRectF(origin, QSizeF(kWidth, kHeight))) {
  addAction(Event::TouchUpInside, [this](Control*) {
    setOn(!on_);
    sendActions(Event::ValueChanged);
  });
}

void Switch::setOn(bool on) {
  if (on == on_) return;
  on_ = on;
  update();
  accessibility::checkedChanged(this);
}

void Switch::draw(QPainter& painter, const QRectF& rect) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track = rect.adjusted(0.75, 0.75, -0.75, -0.75);
  const double radius = track.height() / 2;
  painter.setPen(QPen(on_ ? kOnColour : kRimColour, 1.5));
  painter.setBrush(on_ ? kOnColour : QColor(Qt::white));
  painter.drawRoundedRect(track, radius, radius);
  const double knob = rect.height() - 3;
  const QRectF knobRect(on_ ? rect.right() - 1.5 - knob : rect.left() + 1.5, rect.top() + 1.5, knob, knob);
  painter.setPen(QPen(QColor(0, 0, 0, 40), 0.75));
  painter.setBrush(Qt::white);
  painter.drawEllipse(knobRect);
  painter.restore();
}

}  // namespace ui
