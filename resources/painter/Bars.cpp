// Navigation bar backgrounds ("top.png" 320 x 44 for systems before 7, "top_128.png"
// 320 x 64 reaching under the status bar from 7 on) and the top banner's two images.
#include <QPainter>

#include "Drawing.h"
#include "Palette.h"
#include "Registry.h"

namespace {

void navigationBar(QPainter& p, const QSizeF& size) {
  drawing::verticalGradient(p, QRectF(QPointF(0, 0), size), palette::kBlueLight, palette::kBlue);
  p.fillRect(QRectF(0, size.height() - 0.5, size.width(), 0.5), palette::kBlueDeep);
}

void bannerTile(QPainter& p, const QSizeF& size) {
  drawing::verticalGradient(p, QRectF(QPointF(0, 0), size), QColor(44, 48, 58), QColor(24, 26, 32));
  p.fillRect(QRectF(0, size.height() - 0.5, size.width(), 0.5), QColor(0, 0, 0));
}

void bannerHandle(QPainter& p, const QSizeF& size) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(132, 136, 146));
  p.drawRoundedRect(QRectF(QPointF(0, 0), size), size.height() / 2, size.height() / 2);
}

}  // namespace

void addBars(Registry& registry) {
  registry[QStringLiteral("top")] = {QSizeF(320, 44), navigationBar};
  registry[QStringLiteral("top_128")] = {QSizeF(320, 64), navigationBar};
  registry[QStringLiteral("push-images.bundle/tstopbj")] = {QSizeF(4, 64), bannerTile};
  registry[QStringLiteral("push-images.bundle/tstopt")] = {QSizeF(37, 5), bannerHandle};
}
