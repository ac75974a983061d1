#include "GeneratedImages.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace services {
namespace {

// A few shapes, anti-aliased by their distance to the edge, written pixel by pixel.
// QPainter is not used: its raster engine fills large areas on a thread pool of Qt's own,
// which stays alive after the services stop and whose hand-offs the thread sanitizer
// cannot see.
class Canvas {
 public:
  explicit Canvas(QSize size) : image_(size, QImage::Format_ARGB32) { image_.fill(Qt::transparent); }

  // `paint`: the colour at a point.
  template <class Paint>
  void paintRoundedRect(const QRectF& rect, double radius, Paint paint) {
    const QPointF centre = rect.center();
    const double halfWidth = rect.width() / 2 - radius;
    const double halfHeight = rect.height() / 2 - radius;
    fill(rect, paint, [=](double x, double y) {
      const double dx = std::max(std::abs(x - centre.x()) - halfWidth, 0.0);
      const double dy = std::max(std::abs(y - centre.y()) - halfHeight, 0.0);
      return std::hypot(dx, dy) - radius;
    });
  }
  void roundedRect(const QRectF& rect, double radius, QColor colour) {
    paintRoundedRect(rect, radius, [colour](double, double) { return colour; });
  }

  void circle(const QPointF& centre, double radius, QColor colour) {
    const QRectF bounds(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    fill(bounds, [colour](double, double) { return colour; },
         [=](double x, double y) { return std::hypot(x - centre.x(), y - centre.y()) - radius; });
  }

  const QImage& image() const { return image_; }

 private:
  // `distance`: negative inside the shape, in pixels.
  template <class Paint, class Distance>
  void fill(const QRectF& bounds, Paint paint, Distance distance) {
    const QRect pixels = bounds.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(image_.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      for (int x = pixels.left(); x <= pixels.right(); ++x) {
        const double coverage = std::clamp(0.5 - distance(x + 0.5, y + 0.5), 0.0, 1.0);
        if (coverage > 0) line[x] = over(paint(x + 0.5, y + 0.5), coverage, line[x]);
      }
    }
  }

  static QRgb over(const QColor& colour, double coverage, QRgb below) {
    const double a = colour.alphaF() * coverage;
    const double b = qAlpha(below) / 255.0 * (1 - a);
    const double out = a + b;
    if (out <= 0) return qRgba(0, 0, 0, 0);
    const auto mix = [&](int top, int bottom) { return static_cast<int>(std::lround((top * a + bottom * b) / out)); };
    return qRgba(mix(colour.red(), qRed(below)), mix(colour.green(), qGreen(below)), mix(colour.blue(), qBlue(below)),
                 static_cast<int>(std::lround(out * 255)));
  }

  QImage image_;
};

QColor tone(int hue, int saturation, int value, int alpha = 255) {
  return QColor::fromHsv(hue % 360, saturation, value, alpha);
}

// Colour between `from` and `to` at `t` in [0, 1].
QColor between(const QColor& from, const QColor& to, double t) {
  const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

void drawAd(Canvas& c, const QSize& size, int hue) {
  const QColor top = tone(hue, 170, 250);
  const QColor bottom = tone(hue + 40, 220, 170);
  const double height = size.height();
  c.paintRoundedRect(QRectF(QPointF(0, 0), size), 0, [&](double, double y) { return between(top, bottom, y / height); });
  // Rings spreading from a handset: a call coming in.
  for (int ring = 3; ring >= 1; --ring) c.circle(QPointF(320, 470), 120.0 + 70.0 * ring, QColor(255, 255, 255, 40 * ring));
  c.roundedRect(QRectF(230, 300, 180, 340), 28, Qt::white);
  c.roundedRect(QRectF(248, 340, 144, 240), 8, tone(hue, 200, 230));
  c.circle(QPointF(320, 460), 36, Qt::white);
  // The call-to-action button.
  c.roundedRect(QRectF(170, 900, 300, 96), 48, tone(hue + 180, 160, 250));
  c.roundedRect(QRectF(230, 936, 180, 24), 12, Qt::white);
}

void drawIcon(Canvas& c, const QSize& size, int hue) {
  const QColor from = tone(hue, 150, 255);
  const QColor to = tone(hue + 30, 230, 200);
  const double diagonal = size.width() + size.height();
  c.paintRoundedRect(QRectF(QPointF(0, 0), size), 26, [&](double x, double y) { return between(from, to, (x + y) / diagonal); });
  c.circle(QPointF(60, 60), 34, QColor(255, 255, 255, 230));
  c.circle(QPointF(60, 60), 16, tone(hue + 180, 200, 240));
}

void drawBanner(Canvas& c, const QSize& size, int hue) {
  const QColor left = tone(hue, 120, 250);
  const QColor right = tone(hue + 50, 200, 220);
  const double width = size.width();
  c.paintRoundedRect(QRectF(QPointF(0, 0), size), 0, [&](double x, double) { return between(left, right, x / width); });
  c.circle(QPointF(50, 50), 34, Qt::white);
  c.roundedRect(QRectF(104, 26, 300, 18), 9, QColor(255, 255, 255, 200));
  c.roundedRect(QRectF(104, 58, 200, 14), 7, QColor(255, 255, 255, 200));
  c.roundedRect(QRectF(480, 24, 136, 52), 26, tone(hue + 180, 170, 245));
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

  Canvas canvas(size);
  if (kind == u"ad")
    drawAd(canvas, size, hue);
  else if (kind == u"icon")
    drawIcon(canvas, size, hue);
  else
    drawBanner(canvas, size, hue);

  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!canvas.image().save(&buffer, "PNG")) return std::nullopt;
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
