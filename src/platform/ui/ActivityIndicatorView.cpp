#include "ActivityIndicatorView.h"

#include <QPainter>
#include <cmath>

#include "Animation.h"

namespace ui {

ActivityIndicatorView::ActivityIndicatorView(Style style)
    : View(QRectF(0, 0, style == Style::WhiteLarge ? 37 : 20, style == Style::WhiteLarge ? 37 : 20)),
      color_(style == Style::Gray ? QColor(128, 128, 128) : QColor(Qt::white)) {
  setUserInteractionEnabled(false);
  setHidden(true);
  timer_.setInterval(80);
  connect(&timer_, &QTimer::timeout, this, [this] {
    phase_ = (phase_ + 1) % 12;
    update();
  });
}

void ActivityIndicatorView::setColor(const QColor& color) {
  color_ = color;
  update();
}

void ActivityIndicatorView::startAnimating() {
  animating_ = true;
  setHidden(false);
  if (Animation::enabled()) timer_.start();
}

void ActivityIndicatorView::stopAnimating() {
  animating_ = false;
  timer_.stop();
  if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  setHidden(hides && !animating_);
}

void ActivityIndicatorView::paintWheel(QPainter& painter, const QRectF& rect, const QColor& color, int phase,
                                       int spokes) {
  const double radius = std::min(rect.width(), rect.height()) / 2;
  const double width = std::max(2.0, radius * 0.18);
  painter.save();
  painter.translate(rect.center());
  for (int i = 0; i < std::clamp(spokes, 0, 12); ++i) {
    QColor spoke = color;
    // The spoke at the phase is the brightest; the others fade behind it.
    const int age = (phase - i + 12) % 12;
    spoke.setAlphaF(color.alphaF() * (1.0 - age / 14.0));
    QPen pen(spoke, width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const double angle = (i * 30 - 90) * M_PI / 180;
    const QPointF direction(std::cos(angle), std::sin(angle));
    painter.drawLine(direction * radius * 0.48, direction * (radius - width / 2));
  }
  painter.restore();
}

void ActivityIndicatorView::draw(QPainter& painter, const QRectF& rect) { paintWheel(painter, rect, color_, phase_); }

}  // namespace ui
