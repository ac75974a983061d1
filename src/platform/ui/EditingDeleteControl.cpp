#include "EditingDeleteControl.h"

#include <QPainter>

namespace ui {

EditingDeleteControl::EditingDeleteControl() : Control(QRectF(0, 0, kWidth, 44)) {
  setAccessibilityLabel(QStringLiteral("删除"));
}

void EditingDeleteControl::setTurned(bool turned) {
  turned_ = turned;
  update();
}

void EditingDeleteControl::draw(QPainter& painter, const QRectF& rect) {
  const QRectF circle(rect.left() + 8, rect.center().y() - 11, 22, 22);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 59, 48));
  painter.drawEllipse(circle);
  painter.setBrush(Qt::white);
  QRectF bar(0, 0, 12, 2.5);
  if (turned_) bar = QRectF(0, 0, 2.5, 12);
  bar.moveCenter(circle.center());
  painter.drawRoundedRect(bar, 1, 1);
}

}  // namespace ui
