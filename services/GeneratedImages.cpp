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

// Colour channels 0-255, alpha 0-1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

Colour tone(int hue, int saturation, int value, float alpha = 1) {
  const QColor c = QColor::fromHsv(hue % 360, saturation, value);
  return {static_cast<float>(c.red()), static_cast<float>(c.green()), static_cast<float>(c.blue()), alpha};
}

const Colour white{255, 255, 255, 1};

Colour withAlpha(Colour c, float alpha) {
  c.a = alpha;
  return c;
}

// The colour between `from` and `to` at `t` in [0, 1].
Colour between(const Colour& from, const Colour& to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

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
    const double cx = rect.center().x();
    const double cy = rect.center().y();
    const double halfWidth = rect.width() / 2 - radius;
    const double halfHeight = rect.height() / 2 - radius;
    fill(rect, paint, [=](double x, double y) {
      const double qx = std::abs(x - cx) - halfWidth;
      const double qy = std::abs(y - cy) - halfHeight;
      const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
      // Inside, the way to the nearest edge: without it the inside of a square corner would
      // lie on the edge and be covered by half.
      const double inside = std::min(std::max(qx, qy), 0.0);
      return outside + inside - radius;
    });
  }
  void roundedRect(const QRectF& rect, double radius, const Colour& colour) {
    paintRoundedRect(rect, radius, [&colour](double, double) { return colour; });
  }

  void circle(const QPointF& centre, double radius, const Colour& colour) {
    const double cx = centre.x();
    const double cy = centre.y();
    // Squared distances spare the square root away from the edge.
    const double inside = (radius - 0.5) * (radius - 0.5);
    const double outside = (radius + 0.5) * (radius + 0.5);
    fill(
        QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), [&colour](double, double) { return colour; },
        [=](double x, double y) {
          const double squared = (x - cx) * (x - cx) + (y - cy) * (y - cy);
          if (squared <= inside) return -1.0;
          if (squared >= outside) return 1.0;
          return std::sqrt(squared) - radius;
        });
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
        if (coverage > 0) line[x] = over(paint(x + 0.5, y + 0.5), static_cast<float>(coverage), line[x]);
      }
    }
  }

  static QRgb over(const Colour& colour, float coverage, QRgb below) {
    const float a = colour.a * coverage;
    const float b = qAlpha(below) / 255.0f * (1 - a);
    const float out = a + b;
    if (out <= 0) return qRgba(0, 0, 0, 0);
    // Every value is 0 or more, so adding one half and truncating rounds.
    const auto mix = [&](float top, int bottom) { return static_cast<int>((top * a + bottom * b) / out + 0.5f); };
    return qRgba(mix(colour.r, qRed(below)), mix(colour.g, qGreen(below)), mix(colour.b, qBlue(below)),
                 static_cast<int>(out * 255 + 0.5f));
  }

  QImage image_;
};

void drawAd(Canvas& c, const QSize& size, int hue) {
  const Colour top = tone(hue, 170, 250);
  const Colour bottom = tone(hue + 40, 220, 170);
  const double height = size.height();
  c.paintRoundedRect(QRectF(QPointF(0, 0), size), 0,
                     [&](double, double y) { return between(top, bottom, static_cast<float>(y / height)); });
  // Rings spreading from a handset: a call coming in.
  for (int ring = 3; ring >= 1; --ring)
    c.circle(QPointF(320, 470), 120.0 + 70.0 * ring, withAlpha(white, 0.16f * ring));
  c.roundedRect(QRectF(230, 300, 180, 340), 28, white);
  c.roundedRect(QRectF(248, 340, 144, 240), 8, tone(hue, 200, 230));
  c.circle(QPointF(320, 460), 36, white);
  // The call-to-action button.
  c.roundedRect(QRectF(170, 900, 300, 96), 48, tone(hue + 180, 160, 250));
  c.roundedRect(QRectF(230, 936, 180, 24), 12, white);
}

void drawIcon(Canvas& c, const QSize& size, int hue) {
  const Colour from = tone(hue, 150, 255);
  const Colour to = tone(hue + 30, 230, 200);
  const double diagonal = size.width() + size.height();
  c.paintRoundedRect(QRectF(QPointF(0, 0), size), 26,
                     [&](double x, double y) { return between(from, to, static_cast<float>((x + y) / diagonal)); });
  c.circle(QPointF(60, 60), 34, withAlpha(white, 0.9f));
  c.circle(QPointF(60, 60), 16, tone(hue + 180, 200, 240));
}

void drawBanner(Canvas& c, const QSize& size, int hue) {
  const Colour left = tone(hue, 120, 250);
  const Colour right = tone(hue + 50, 200, 220);
  const double width = size.width();
  c.paintRoundedRect(QRectF(QPointF(0, 0), size), 0,
                     [&](double x, double) { return between(left, right, static_cast<float>(x / width)); });
  c.circle(QPointF(50, 50), 34, white);
  c.roundedRect(QRectF(104, 26, 300, 18), 9, withAlpha(white, 0.8f));
  c.roundedRect(QRectF(104, 58, 200, 14), 7, withAlpha(white, 0.8f));
  c.roundedRect(QRectF(480, 24, 136, 52), 26, tone(hue + 180, 170, 245));
}

std::optional<QByteArray> draw(const QString& name) {
  static const QRegularExpression form(QStringLiteral("^(ad|icon|banner)(?:-([A-Za-z0-9_]{1,32}))?\\.(png|jpg)$"));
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

  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  const bool jpeg = match.captured(3) == u"jpg";
  // JPEG has no transparency: the picture is laid on white first.
  const QImage picture = jpeg ? canvas.image().convertToFormat(QImage::Format_RGB32) : canvas.image();
  if (!picture.save(&buffer, jpeg ? "JPEG" : "PNG")) return std::nullopt;
  return encoded;
}

}  // namespace

std::optional<QByteArray> GeneratedImages::encoded(const QString& name) const {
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
