// The launch images ("Default.png" 320 x 480, "Default-568h.png" 320 x 568) and the
// application icon "Icon-60.png" (60 x 60).
#include <QPainter>

#include "Drawing.h"
#include "Palette.h"
#include "Registry.h"

namespace {

void launch(QPainter& p, const QSizeF& size) {
  drawing::brandBackground(p, size);
  const double iconSize = 88;
  const double top = size.height() * 0.30;
  const QRectF icon((size.width() - iconSize) / 2, top, iconSize, iconSize);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 40));
  p.drawRoundedRect(icon.translated(0, 3), iconSize * 0.225, iconSize * 0.225);
  p.setBrush(Qt::white);
  p.drawRoundedRect(icon.adjusted(-3, -3, 3, 3), iconSize * 0.25, iconSize * 0.25);
  drawing::appIcon(p, icon, true);
  drawing::text(p, QRectF(0, icon.bottom() + 24, size.width(), 36), QStringLiteral("Nivora 来电提醒"),
                palette::font(26, true), Qt::white, Qt::AlignHCenter | Qt::AlignTop);
  drawing::text(p, QRectF(0, icon.bottom() + 64, size.width(), 24), QStringLiteral("关机、没信号，来电也不错过"),
                palette::font(15), QColor(255, 255, 255, 210), Qt::AlignHCenter | Qt::AlignTop);
  drawing::text(p, QRectF(0, size.height() - 44, size.width(), 20), QStringLiteral("Nivora"), palette::font(12),
                QColor(255, 255, 255, 150), Qt::AlignHCenter | Qt::AlignTop);
}

void appIcon(QPainter& p, const QSizeF& size) { drawing::appIcon(p, QRectF(QPointF(0, 0), size), false); }

}  // namespace

void addLaunchImages(Registry& registry) {
  registry[QStringLiteral("Default")] = {QSizeF(320, 480), launch};
  registry[QStringLiteral("Default-568h")] = {QSizeF(320, 568), launch};
  registry[QStringLiteral("Icon-60")] = {QSizeF(60, 60), appIcon};
}
