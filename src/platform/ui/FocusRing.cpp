#include "FocusRing.h"

#include <QPainter>

namespace ui {
namespace {

const QColor kRingColour(0, 122, 255);
constexpr double kRadius = 5;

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
  QRectF ring = rect.adjusted(-kOutset, -kOutset, kOutset, kOutset);
  if (View* parent = superview()) ring = ring.intersected(QRectF(QPointF(0, 0), parent->frame().size()));
  setFrame(ring);
  setHidden(false);
  raise();
  update();
}

void FocusRing::draw(QPainter& painter, const QRectF& rect) {
  const double inset = kWidth / 2;
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kRingColour, kWidth));
  painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
  const double lining = kWidth + 0.5;
  painter.setPen(QPen(QColor(255, 255, 255, 220), 1));
  painter.drawRoundedRect(rect.adjusted(lining, lining, -lining, -lining), kRadius - 1, kRadius - 1);
}

}  // namespace ui
