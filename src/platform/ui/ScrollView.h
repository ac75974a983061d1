#pragma once

#include <QMarginsF>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <deque>

#include "View.h"

class QMouseEvent;
class QWheelEvent;

namespace ui {

class ScrollViewDelegate;

// Content larger than the view, moved by dragging: the content offset is the bounds
// origin, so subviews are placed in content coordinates. Dragging past an edge stretches
// at half speed and bounces back; a flick decelerates; paging snaps to whole view heights.
// Touches come from the mouse (press, move, release with their timestamps) or from a
// control under the finger that hands its drag over.
class ScrollView : public View {
  Q_OBJECT

 public:
  explicit ScrollView(const QRectF& frame = QRectF());
  ~ScrollView() override;

  QPointF contentOffset() const { return boundsOrigin(); }
  void setContentOffset(const QPointF& offset, bool animated = false);
  QSizeF contentSize() const { return contentSize_; }
  void setContentSize(const QSizeF& size);
  QMarginsF contentInset() const { return contentInset_; }
  void setContentInset(const QMarginsF& inset);

  bool isPagingEnabled() const { return paging_; }
  void setPagingEnabled(bool paging) { paging_ = paging; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  bool showsVerticalScrollIndicator() const { return showsIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsIndicator_ = shows; }

  ScrollViewDelegate* delegate() const { return delegate_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }  // not owned

  bool isTracking() const { return phase_ != Phase::Idle; }
  bool isDragging() const { return phase_ == Phase::Dragging; }
  bool isDecelerating() const { return decelerating_; }

  // The touch machinery, in this view's coordinates with event timestamps in milliseconds.
  bool takesDrag(const QPointF& delta) const;
  void touchBegan(const QPointF& point, qint64 ms);
  void touchMoved(const QPointF& point, qint64 ms);
  void touchEnded(const QPointF& point, qint64 ms);

 protected:
  // Subclass hooks.
  virtual void contentOffsetDidChange() {}
  virtual void touchDidBegin(const QPointF& /*contentPoint*/) {}
  // A mostly horizontal drag starting at `contentPoint`: true claims it as a swipe.
  virtual bool beginSwipe(const QPointF& /*contentPoint*/, const QPointF& /*delta*/) { return false; }
  virtual bool takesSwipes() const { return false; }
  virtual void swipeMoved(double /*dx*/) {}
  virtual void swipeEnded(double /*dx*/, double /*velocityX*/) {}
  // A touch that ended where it began (within the slop).
  virtual void tapped(const QPointF& /*contentPoint*/) {}
  virtual void draggingWillEnd() {}

  // The offsets the content rests between. A subclass may let content above the top inset
  // be scrolled into view without making it a resting place of short content.
  virtual double minOffsetY() const { return -contentInset_.top(); }
  double maxOffsetY() const;
  double maxOffsetX() const;

  void layoutSubviews() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  enum class Phase { Idle, Tracking, Dragging, Swiping, Ignored };
  struct Sample {
    QPointF point;
    qint64 ms;
  };

  bool canScrollVertically() const;
  bool canScrollHorizontally() const;
  void applyOffset(const QPointF& offset);
  double rubberBand(double raw, double low, double high) const;
  QPointF velocity(qint64 now) const;  // of the finger, points per millisecond
  QPointF restingOffset(const QPointF& from, const QPointF& offsetVelocity) const;
  void moveTo(const QPointF& target, int durationMs, bool endsDeceleration);
  void stopMotion();
  void finishDeceleration();
  void updateIndicator();

  QSizeF contentSize_;
  QMarginsF contentInset_;
  bool paging_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool scrollEnabled_ = true;
  bool showsIndicator_ = true;
  ScrollViewDelegate* delegate_ = nullptr;

  Phase phase_ = Phase::Idle;
  bool decelerating_ = false;
  bool touchStoppedMotion_ = false;
  QPointF pressPoint_;
  QPointF startOffset_;
  std::deque<Sample> samples_;
  QPointer<QVariantAnimation> motion_;
  View* indicator_ = nullptr;
  QTimer wheelRest_;
};

}  // namespace ui
