#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include "PropertyAnimator.h"

class QPainter;

namespace ui {

class Window;

// The kit's view: a rectangle in points (Qt logical pixels) with the handset's view
// properties, on a QWidget. Frames are exact (fractions kept); the widget covers the
// enclosing whole-point rectangle and the view paints at the exact position.
//
// Differences from the handset kit worth knowing: subviews are always clipped to their
// superview; layoutSubviews() runs at once when the size changes or setNeedsLayout() is
// called, not at the next turn of the run loop. Touches that a view does not take go to
// its superview (Qt's mouse event propagation), as the handset's responder chain does.
//
// Ownership: a superview owns its subviews (Qt parent). removeFromSuperview() releases a
// view unless it is added somewhere again before the event loop next runs; views that a
// view controller owns are only detached. REQUIRES: main thread.
class View : public QWidget {
  Q_OBJECT

 public:
  enum Autoresizing {
    FlexibleLeftMargin = 1,
    FlexibleWidth = 2,
    FlexibleRightMargin = 4,
    FlexibleTopMargin = 8,
    FlexibleHeight = 16,
    FlexibleBottomMargin = 32,
  };

  explicit View(const QRectF& frame = QRectF());
  ~View() override;

  // Animatable: inside Animation::animate the view moves there; frame() reads the target.
  QRectF frame() const { return frame_; }
  void setFrame(const QRectF& frame);
  QRectF bounds() const { return QRectF(boundsOrigin_, frame_.size()); }
  QPointF center() const { return frame_.center(); }
  void setCenter(const QPointF& center);

  QColor backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const QColor& color);
  // A background tiled with the image ("colour with pattern image").
  void setBackgroundPattern(const QImage& tile);

  // Animatable. A view with alpha below 0.01 takes no touches.
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);

  // The view's own hidden flag (QWidget::isHidden also reflects a missing superview).
  bool hidden() const { return hidden_; }
  void setVisible(bool visible) override;

  // Off: touches pass through this view and its subviews to what lies below.
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled);

  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // What a screen reader calls the view where its drawing does not say it (an icon-only
  // button, a picture with a meaning); it also names views that show text. "" = the view's
  // own text, or nothing for a decoration.
  QString accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(const QString& label);
  // This view if it carries the tag, else the first subview (depth first) that does.
  View* viewWithTag(int tag);

  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);

  int autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(int mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }

  virtual void addSubview(View* view);
  void bringSubviewToFront(View* view);
  void sendSubviewToBack(View* view);
  void removeFromSuperview();
  View* superview() const;
  QList<View*> subviews() const;  // back to front
  Window* window() const;

  void setNeedsLayout() { layoutSubviews(); }
  // Called on every view of the screen window when the status bar is shown, hidden or restyled.
  virtual void statusBarDidChange() {}
  virtual QSizeF sizeThatFits(const QSizeF& size) const;
  void sizeToFit();

  // Kit plumbing: takes the view out of its superview without releasing it.
  void detachFromSuperview();
  // Kit plumbing: a view a container keeps for reuse stays its child, hidden, but is not one
  // of its subviews meanwhile (taking it out of the hierarchy each time costs far more).
  void setParked(bool parked);
  bool isParked() const { return parked_; }
  // The view's exact top-left in `other`'s coordinates (both in one window).
  QPointF convertPointTo(const QPointF& point, const View* other) const;

 protected:
  virtual void layoutSubviews() {}
  // Draws the content over the background; the painter's origin is the bounds' top-left.
  virtual void draw(QPainter& painter, const QRectF& rect);
  virtual void didAddSubview(View* view);

  // Scroll views move their content by moving the bounds origin.
  QPointF boundsOrigin() const { return boundsOrigin_; }
  void setBoundsOrigin(const QPointF& origin);

  void paintEvent(QPaintEvent* event) override;

 private:
  void applyFrame(const QRectF& shown);
  void applyAlpha(double shown);
  void updateTouchTransparency();
  void updateMask();
  static QRegion roundedMask(const QRectF& shape, double radius);
  void autoresizeSubviews(const QSizeF& oldSize, const QSizeF& newSize);
  QPointF paintOffset() const { return paintOffset_; }

  QRectF frame_;
  QRectF shownFrame_;
  QPointF boundsOrigin_;
  QPointF paintOffset_;
  QColor backgroundColor_ = Qt::transparent;
  QImage backgroundPattern_;
  double alpha_ = 1;
  double shownAlpha_ = 1;
  bool hidden_ = false;
  bool userInteractionEnabled_ = true;
  int tag_ = 0;
  QString accessibilityLabel_;
  double cornerRadius_ = 0;
  bool clipsToBounds_ = false;
  int autoresizingMask_ = 0;
  bool autoresizesSubviews_ = true;
  bool reparenting_ = false;
  bool ownedByController_ = false;
  bool parked_ = false;
  PropertyAnimator frameAnimator_;
  PropertyAnimator alphaAnimator_;

  friend class ViewController;
};

}  // namespace ui
