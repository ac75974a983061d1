#include "Drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "Glyphs.h"
#include "Palette.h"

namespace drawing {

void verticalGradient(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  painter.fillRect(rect, gradient);
}

void brandBackground(QPainter& painter, const QSizeF& size) {
  verticalGradient(painter, QRectF(QPointF(0, 0), size), palette::kBlueLight, palette::kBlueDeep);
  painter.save();
  painter.setBrush(Qt::NoBrush);
  const QPointF centre(size.width() * 0.92, size.height() * 0.06);
  for (int i = 1; i <= 6; ++i) {
    painter.setPen(QPen(QColor(255, 255, 255, 20), 14));
    painter.drawEllipse(centre, 60.0 * i, 60.0 * i);
  }
  painter.restore();
}

void card(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border) {
  painter.save();
  painter.setPen(Qt::NoPen);
  for (int i = 6; i >= 1; --i) {
    painter.setBrush(QColor(20, 40, 80, 5));
    painter.drawRoundedRect(rect.adjusted(-i * 0.8, -i * 0.4, i * 0.8, i * 1.2), radius + i, radius + i);
  }
  painter.setBrush(fill);
  painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
  painter.drawRoundedRect(rect, radius, radius);
  painter.restore();
}

double text(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
            int flags) {
  painter.save();
  painter.setFont(font);
  painter.setPen(color);
  QRectF used;
  painter.drawText(rect, flags, text, &used);
  painter.restore();
  return used.height();
}

void appIcon(QPainter& painter, const QRectF& rect, bool rounded) {
  painter.save();
  QPainterPath tile;
  const double radius = rounded ? rect.width() * 0.225 : 0;
  tile.addRoundedRect(rect, radius, radius);
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, palette::kBlueLight);
  gradient.setColorAt(1, palette::kBlueDeep);
  painter.fillPath(tile, gradient);
  const double unit = rect.width() / 60.0;
  painter.fillPath(glyphs::handset(QRectF(rect.left() + 13 * unit, rect.top() + 15 * unit, 32 * unit, 32 * unit)),
                   Qt::white);
  painter.setPen(QPen(Qt::white, 2.2 * unit));
  painter.setBrush(palette::kRed);
  painter.drawEllipse(QPointF(rect.left() + 44 * unit, rect.top() + 16 * unit), 8 * unit, 8 * unit);
  painter.restore();
}

void badge(QPainter& painter, const QPointF& centre, double radius, const QColor& fill, const QString& label) {
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawEllipse(centre, radius, radius);
  painter.setPen(Qt::white);
  painter.setFont(palette::font(radius * 1.15, true));
  painter.drawText(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter, label);
  painter.restore();
}

}  // namespace drawing
