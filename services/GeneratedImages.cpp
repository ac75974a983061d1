#include "GeneratedImages.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace services {
namespace {

QColor tone(int hue, int saturation, int value) { return QColor::fromHsv(hue % 360, saturation, value); }

void drawAd(QPainter& p, const QSize& size, int hue) {
  QLinearGradient sky(0, 0, 0, size.height());
  sky.setColorAt(0, tone(hue, 170, 250));
  sky.setColorAt(1, tone(hue + 40, 220, 170));
  p.fillRect(QRect(QPoint(0, 0), size), sky);
  p.setPen(Qt::NoPen);
  // Rings spreading from a handset-shaped card: a call coming in.
  for (int ring = 3; ring >= 1; --ring) {
    p.setBrush(QColor(255, 255, 255, 40 * ring));
    p.drawEllipse(QPointF(320, 470), 120.0 + 70.0 * ring, 120.0 + 70.0 * ring);
  }
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(230, 300, 180, 340), 28, 28);
  p.setBrush(tone(hue, 200, 230));
  p.drawRoundedRect(QRectF(248, 340, 144, 240), 8, 8);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(320, 460), 36, 36);
  // The call-to-action button.
  p.setBrush(tone(hue + 180, 160, 250));
  p.drawRoundedRect(QRectF(170, 900, 300, 96), 48, 48);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(230, 936, 180, 24), 12, 12);
}

void drawIcon(QPainter& p, const QSize& size, int hue) {
  QLinearGradient face(0, 0, size.width(), size.height());
  face.setColorAt(0, tone(hue, 150, 255));
  face.setColorAt(1, tone(hue + 30, 230, 200));
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 26, 26);
  p.fillPath(rounded, face);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 230));
  p.drawEllipse(QPointF(60, 60), 34, 34);
  p.setBrush(tone(hue + 180, 200, 240));
  p.drawEllipse(QPointF(60, 60), 16, 16);
}

void drawBanner(QPainter& p, const QSize& size, int hue) {
  QLinearGradient strip(0, 0, size.width(), 0);
  strip.setColorAt(0, tone(hue, 120, 250));
  strip.setColorAt(1, tone(hue + 50, 200, 220));
  p.fillRect(QRect(QPoint(0, 0), size), strip);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(50, 50), 34, 34);
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawRoundedRect(QRectF(104, 26, 300, 18), 9, 9);
  p.drawRoundedRect(QRectF(104, 58, 200, 14), 7, 7);
  p.setBrush(tone(hue + 180, 170, 245));
  p.drawRoundedRect(QRectF(480, 24, 136, 52), 26, 26);
}

std::optional<QByteArray> draw(const QString& name) {
  static const QRegularExpression form(QStringLiteral("^(ad|icon|banner)(?:-([A-Za-z0-9_]{1,32}))?\\.png$"));
  const QRegularExpressionMatch match = form.match(name);
  if (!match.hasMatch()) return std::nullopt;
  const QString kind = match.captured(1);
  const QString variant = match.captured(2);
  const int baseHue = kind == u"ad" ? 20 : kind == u"icon" ? 200 : 140;
  const int hue = baseHue + (variant.isEmpty() ? 0 : static_cast<int>(qHash(variant) % 360u));
  const QSize size = kind == u"ad" ? QSize(640, 1136) : kind == u"icon" ? QSize(120, 120) : QSize(640, 100);

  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (kind == u"ad")
    drawAd(painter, size, hue);
  else if (kind == u"icon")
    drawIcon(painter, size, hue);
  else
    drawBanner(painter, size, hue);
  painter.end();

  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return std::nullopt;
  return png;
}

}  // namespace

std::optional<QByteArray> GeneratedImages::png(const QString& name) const {
  {
    std::lock_guard lock(mutex_);
    const auto found = cache_.find(name);
    if (found != cache_.end()) return found->second;
  }
  std::optional<QByteArray> drawn = draw(name);
  if (drawn) {
    std::lock_guard lock(mutex_);
    if (cache_.size() < cacheLimit) cache_.emplace(name, *drawn);
  }
  return drawn;
}

}  // namespace services
