#include "FocusRing.h"

#include <QPainter>

namespace ui {
namespace {

const QColor kRingColour(0, 122, 255);
constexpr double kRadius = 4;

}  // namespace

FocusRing::FocusRing() {
  setUserInteractionEnabled(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setHidden(true);
}

void FocusRing::surround(const QRectF& rect) {
  surrounded_ = rect;
  if (rect.isEmpty()) {
    setHidden(true);
    return;
  }
  setFrame(rect);
  setHidden(false);
  raise();
  update();
}

void FocusRing::draw(QPainter& painter, const QRectF& rect) {
  // Inside the rectangle: neighbours and the screen's edge would cut an outline outside it.
  const double inset = kWidth / 2;
  painter.setPen(QPen(kRingColour, kWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
}

}  // namespace ui
