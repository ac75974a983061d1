#include "RefreshControl.h"

#include <QPainter>

#include "ActivityIndicatorView.h"
#include "Font.h"

namespace ui {
namespace {

const QRectF kWheelRect(0, 10, 22, 22);

}  // namespace

RefreshControl::RefreshControl() : Control(QRectF(0, -kHeight, 320, kHeight)) {
  wheel_ = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
  wheel_->setColor(tint_);
  addSubview(wheel_);
  layoutSubviews();
}

void RefreshControl::layoutSubviews() {
  if (!wheel_) return;
  QRectF rect = kWheelRect;
  rect.moveLeft((frame().width() - rect.width()) / 2);
  wheel_->setFrame(rect);
}

void RefreshControl::setAttributedTitle(const QString& title) {
  title_ = title;
  update();
}

void RefreshControl::setTintColor(const QColor& color) {
  tint_ = color;
  wheel_->setColor(color);
  update();
}

void RefreshControl::beginRefreshing() {
  if (refreshing_) return;
  refreshing_ = true;
  wheel_->startAnimating();
  update();
  emit refreshingChanged(true);
}

void RefreshControl::endRefreshing() {
  if (!refreshing_) return;
  refreshing_ = false;
  wheel_->stopAnimating();
  update();
  emit refreshingChanged(false);
}

void RefreshControl::setPullDistance(double distance) {
  pull_ = std::max(0.0, distance);
  update();
}

void RefreshControl::pulledPastThreshold() {
  if (refreshing_ || firedThisTouch_) return;
  firedThisTouch_ = true;
  beginRefreshing();
  sendActions(Event::ValueChanged);
}

void RefreshControl::draw(QPainter& painter, const QRectF& rect) {
  if (!refreshing_ && pull_ > 0) {
    QRectF wheel = kWheelRect;
    wheel.moveLeft((rect.width() - wheel.width()) / 2);
    const int spokes = int(std::min(1.0, pull_ / kThreshold) * 12);
    ActivityIndicatorView::paintWheel(painter, wheel, tint_, 11, spokes);
  }
  if (!title_.isEmpty() && (refreshing_ || pull_ > 0)) {
    painter.setFont(Font::system(12));
    QColor ink = tint_;
    ink.setAlphaF(0.75 * ink.alphaF());
    painter.setPen(ink);
    painter.drawText(QRectF(0, 36, rect.width(), 18), Qt::AlignCenter | Qt::TextSingleLine, title_);
  }
}

}  // namespace ui
