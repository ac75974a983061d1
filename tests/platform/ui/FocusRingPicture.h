#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QWidget>

// Whether the window's picture shows the kit's focus ring (its tint, 2 points wide, 3
// points outside the rectangle but within the window) along the middle of each edge of
// `rect`, in window points.
inline bool ringDrawnRound(QWidget* window, const QRectF& rect) {
  const QImage picture = window->grab().toImage();
  const QColor tint(0, 122, 255);
  const QRect r = rect.adjusted(-3, -3, 3, 3).intersected(QRectF(QPointF(0, 0), window->size())).toRect();
  const QPoint edges[] = {{r.center().x(), r.top() + 1},
                          {r.center().x(), r.bottom() - 1},
                          {r.left() + 1, r.center().y()},
                          {r.right() - 1, r.center().y()}};
  for (const QPoint& p : edges) {
    if (picture.pixelColor(p) != tint) return false;
  }
  return true;
}
