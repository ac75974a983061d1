#include "ScrollView.h"

#include <QEasingCurve>
#include <QLineF>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "Animation.h"
#include "Control.h"
#include "ScrollViewDelegate.h"

namespace ui {
namespace {

// How far a flick carries: the distance is the release speed (points per millisecond)
// times this many milliseconds, close to the handset's normal deceleration.
constexpr double kFlickReachMs = 325;
// A release slower than this (points per millisecond) does not decelerate.
constexpr double kMinimumFlickSpeed = 0.05;
// Finger positions older than this at the release do not count towards its speed.
constexpr qint64 kVelocityWindowMs = 100;
constexpr int kBounceMs = 300;
constexpr int kWheelRestMs = 150;
constexpr double kIndicatorWidth = 3;

}  // namespace

ScrollView::ScrollView(const QRectF& frame) : View(frame) {
  setClipsToBounds(true);
  indicator_ = new View;
  indicator_->setBackgroundColor(QColor(0, 0, 0, 90));
  indicator_->setCornerRadius(kIndicatorWidth / 2);
  indicator_->setUserInteractionEnabled(false);
  indicator_->setHidden(true);
  addSubview(indicator_);
  wheelRest_.setSingleShot(true);
  wheelRest_.setInterval(kWheelRestMs);
  connect(&wheelRest_, &QTimer::timeout, this, [this] {
    if (delegate_) delegate_->scrollViewDidEndDecelerating(this);
  });
}

ScrollView::~ScrollView() { stopMotion(); }

double ScrollView::maxOffsetY() const {
  return std::max(-contentInset_.top(), contentSize_.height() + contentInset_.bottom() - frame().height());
}

double ScrollView::maxOffsetX() const {
  return std::max(-contentInset_.left(), contentSize_.width() + contentInset_.right() - frame().width());
}

bool ScrollView::canScrollVertically() const { return alwaysBounceVertical_ || maxOffsetY() > minOffsetY(); }

bool ScrollView::canScrollHorizontally() const { return maxOffsetX() > -contentInset_.left(); }

void ScrollView::setContentSize(const QSizeF& size) {
  contentSize_ = size;
  updateIndicator();
}

void ScrollView::setContentInset(const QMarginsF& inset) {
  contentInset_ = inset;
  if (phase_ != Phase::Dragging && !decelerating_) {
    const QPointF offset = contentOffset();
    const QPointF clamped(std::clamp(offset.x(), -inset.left(), maxOffsetX()),
                          std::clamp(offset.y(), minOffsetY(), maxOffsetY()));
    if (clamped != offset) setContentOffset(clamped, Animation::enabled());
  }
}

void ScrollView::setContentOffset(const QPointF& offset, bool animated) {
  stopMotion();
  if (animated && Animation::enabled()) {
    moveTo(offset, kBounceMs, false);
  } else {
    applyOffset(offset);
  }
}

void ScrollView::applyOffset(const QPointF& offset) {
  if (offset == contentOffset()) return;
  setBoundsOrigin(offset);
  updateIndicator();
  contentOffsetDidChange();
  if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::layoutSubviews() { updateIndicator(); }

void ScrollView::updateIndicator() {
  if (!indicator_) return;
  const double height = frame().height();
  const double content = contentSize_.height() + contentInset_.top() + contentInset_.bottom();
  const bool moving = phase_ == Phase::Dragging || decelerating_;
  if (!showsIndicator_ || !moving || content <= height || height <= 0) {
    indicator_->setHidden(true);
    return;
  }
  const double length = std::max(36.0, height * height / content);
  const double progress = std::clamp((contentOffset().y() - minOffsetY()) / (maxOffsetY() - minOffsetY()), 0.0, 1.0);
  const double y = contentOffset().y() + 2 + progress * (height - length - 4);
  indicator_->setFrame(QRectF(contentOffset().x() + frame().width() - kIndicatorWidth - 2, y, kIndicatorWidth, length));
  indicator_->setHidden(false);
  indicator_->raise();
}

bool ScrollView::takesDrag(const QPointF& delta) const {
  if (!scrollEnabled_) return false;
  if (std::abs(delta.x()) > std::abs(delta.y())) return canScrollHorizontally() || takesSwipes();
  return canScrollVertically();
}

double ScrollView::rubberBand(double raw, double low, double high) const {
  if (raw < low) return bounces_ ? low - (low - raw) / 2 : low;
  if (raw > high) return bounces_ ? high + (raw - high) / 2 : high;
  return raw;
}

void ScrollView::touchBegan(const QPointF& point, qint64 ms) {
  touchStoppedMotion_ = decelerating_ || motion_;
  if (touchStoppedMotion_) stopMotion();
  wheelRest_.stop();
  phase_ = Phase::Tracking;
  pressPoint_ = point;
  startOffset_ = contentOffset();
  samples_.clear();
  samples_.push_back({point, ms});
  touchDidBegin(point + contentOffset());
}

void ScrollView::touchMoved(const QPointF& point, qint64 ms) {
  if (phase_ == Phase::Idle) return;
  samples_.push_back({point, ms});
  while (samples_.size() > 2 && samples_.front().ms < ms - kVelocityWindowMs) samples_.pop_front();
  if (phase_ == Phase::Tracking) {
    const QPointF delta = point - pressPoint_;
    if (QLineF(QPointF(), delta).length() <= Control::kTouchSlop) return;
    const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
    if (horizontal && beginSwipe(pressPoint_ + contentOffset(), delta)) {
      phase_ = Phase::Swiping;
    } else if (scrollEnabled_ && (horizontal ? canScrollHorizontally() : canScrollVertically())) {
      phase_ = Phase::Dragging;
      pressPoint_ = point;
      startOffset_ = contentOffset();
      if (delegate_) delegate_->scrollViewWillBeginDragging(this);
    } else {
      phase_ = Phase::Ignored;
    }
  }
  if (phase_ == Phase::Swiping) {
    swipeMoved(point.x() - pressPoint_.x());
  } else if (phase_ == Phase::Dragging) {
    const QPointF raw = startOffset_ - (point - pressPoint_);
    const double x =
        canScrollHorizontally() ? rubberBand(raw.x(), -contentInset_.left(), maxOffsetX()) : contentOffset().x();
    const double y = canScrollVertically() ? rubberBand(raw.y(), minOffsetY(), maxOffsetY()) : contentOffset().y();
    applyOffset(QPointF(x, y));
  }
}

QPointF ScrollView::velocity(qint64 now) const {
  const Sample* first = nullptr;
  for (const Sample& sample : samples_) {
    if (sample.ms >= now - kVelocityWindowMs) {
      first = &sample;
      break;
    }
  }
  const Sample& last = samples_.back();
  if (!first || last.ms <= first->ms) return QPointF();
  return (last.point - first->point) / double(last.ms - first->ms);
}

void ScrollView::touchEnded(const QPointF& point, qint64 ms) {
  const Phase phase = phase_;
  if (phase == Phase::Idle) return;
  samples_.push_back({point, ms});
  phase_ = Phase::Idle;
  if (phase == Phase::Tracking) {
    // A touch that only stopped a fling is not a tap.
    if (!touchStoppedMotion_) tapped(point + contentOffset());
    return;
  }
  if (phase == Phase::Swiping) {
    swipeEnded(point.x() - pressPoint_.x(), velocity(ms).x());
    return;
  }
  if (phase != Phase::Dragging) return;
  draggingWillEnd();
  const QPointF v = -velocity(ms);
  const QPointF target = restingOffset(contentOffset(), v);
  const bool willDecelerate = target != contentOffset() || QLineF(QPointF(), v).length() > kMinimumFlickSpeed;
  if (delegate_) delegate_->scrollViewDidEndDragging(this, willDecelerate);
  updateIndicator();
  if (!willDecelerate) return;
  decelerating_ = true;
  const double distance = QLineF(contentOffset(), target).length();
  const double speed = QLineF(QPointF(), v).length();
  const int duration = speed > kMinimumFlickSpeed ? int(std::clamp(2 * distance / speed, 200.0, 2500.0)) : kBounceMs;
  moveTo(target, duration, true);
}

QPointF ScrollView::restingOffset(const QPointF& from, const QPointF& v) const {
  QPointF target = from;
  const bool flick = QLineF(QPointF(), v).length() > kMinimumFlickSpeed;
  if (paging_) {
    const double page = frame().height();
    if (page > 0) {
      const double startPage = std::round(startOffset_.y() / page);
      double next = std::round(from.y() / page);
      if (flick) next = v.y() > 0 ? std::ceil(from.y() / page) : std::floor(from.y() / page);
      target.setY(std::clamp(next, startPage - 1, startPage + 1) * page);
    }
  } else if (flick) {
    if (canScrollVertically()) target.setY(from.y() + v.y() * kFlickReachMs);
    if (canScrollHorizontally()) target.setX(from.x() + v.x() * kFlickReachMs);
  }
  target.setX(std::clamp(target.x(), -contentInset_.left(), maxOffsetX()));
  target.setY(std::clamp(target.y(), minOffsetY(), maxOffsetY()));
  return target;
}

void ScrollView::moveTo(const QPointF& target, int durationMs, bool endsDeceleration) {
  stopMotion();
  decelerating_ = endsDeceleration;
  if (!Animation::enabled() || durationMs <= 0 || target == contentOffset()) {
    applyOffset(target);
    if (endsDeceleration) finishDeceleration();
    return;
  }
  auto* motion = new QVariantAnimation(this);
  motion->setStartValue(contentOffset());
  motion->setEndValue(target);
  motion->setDuration(durationMs);
  motion->setEasingCurve(QEasingCurve::OutCubic);
  connect(motion, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { applyOffset(value.toPointF()); });
  connect(motion, &QAbstractAnimation::finished, this, [this, motion, target, endsDeceleration] {
    if (motion_ != motion) return;
    motion_ = nullptr;
    motion->deleteLater();
    applyOffset(target);
    if (endsDeceleration) finishDeceleration();
  });
  motion_ = motion;
  motion->start();
}

void ScrollView::stopMotion() {
  if (motion_) {
    QVariantAnimation* motion = motion_;
    motion_ = nullptr;
    motion->stop();
    motion->deleteLater();
  }
  decelerating_ = false;
}

void ScrollView::finishDeceleration() {
  decelerating_ = false;
  updateIndicator();
  if (delegate_) delegate_->scrollViewDidEndDecelerating(this);
}

void ScrollView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  touchBegan(event->position(), qint64(event->timestamp()));
}

void ScrollView::mouseMoveEvent(QMouseEvent* event) { touchMoved(event->position(), qint64(event->timestamp())); }

void ScrollView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  touchEnded(event->position(), qint64(event->timestamp()));
}

void ScrollView::wheelEvent(QWheelEvent* event) {
  if (!scrollEnabled_ || !canScrollVertically()) {
    event->ignore();
    return;
  }
  const double step = event->pixelDelta().isNull() ? event->angleDelta().y() / 120.0 * 40 : event->pixelDelta().y();
  stopMotion();
  applyOffset(QPointF(contentOffset().x(), std::clamp(contentOffset().y() - step, minOffsetY(), maxOffsetY())));
  wheelRest_.start();
}

}  // namespace ui
