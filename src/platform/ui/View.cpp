#include "View.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "Window.h"
#include "accessibility/AccessibilityEvents.h"

namespace ui {
namespace {

// Shares `delta` among the flexible parts of one axis in proportion to their sizes (all
// alike when they are all zero), the way the handset kit's autoresizing does.
void distribute(double delta, bool flexLead, bool flexSize, bool flexTrail, double& lead, double& size, double trail) {
  const int count = int(flexLead) + int(flexSize) + int(flexTrail);
  if (count == 0 || delta == 0) return;
  const double total = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
  auto share = [&](bool flexible, double value) {
    if (!flexible) return 0.0;
    return total > 0 ? delta * value / total : delta / count;
  };
  const double leadShare = share(flexLead, lead);
  const double sizeShare = share(flexSize, size);
  lead += leadShare;
  size = std::max(0.0, size + sizeShare);
}

}  // namespace

View::View(const QRectF& frame)
    : frame_(frame),
      shownFrame_(frame),
      frameAnimator_(this, [this](const QVariant& value) { applyFrame(value.toRectF()); }),
      alphaAnimator_(this, [this](const QVariant& value) { applyAlpha(value.toDouble()); }) {
  setAttribute(Qt::WA_NoSystemBackground);
  applyFrame(frame);
}

View::~View() {
  // The animators call back into this view; stop them before its members go.
  frameAnimator_.stop();
  alphaAnimator_.stop();
}

void View::setFrame(const QRectF& frame) {
  // The same frame again leaves a running move alone.
  if (frame == frame_) return;
  const QRectF old = frame_;
  frame_ = frame;
  const bool resized = old.size() != frame.size();
  if (resized && autoresizesSubviews_) autoresizeSubviews(old.size(), frame.size());
  frameAnimator_.change(shownFrame_, frame);
  if (resized) {
    updateMask();
    layoutSubviews();
  }
}

void View::setCenter(const QPointF& center) {
  QRectF frame = frame_;
  frame.moveCenter(center);
  setFrame(frame);
}

void View::applyFrame(const QRectF& shown) {
  shownFrame_ = shown;
  QPointF exact = shown.topLeft();
  if (auto* parent = superview()) exact = exact - parent->boundsOrigin_ + parent->paintOffset_;
  const QPointF whole(std::floor(exact.x()), std::floor(exact.y()));
  const QPointF offset = exact - whole;
  const QRect geometry(whole.toPoint(), QSize(int(std::ceil(exact.x() + shown.width()) - whole.x()),
                                              int(std::ceil(exact.y() + shown.height()) - whole.y())));
  const bool offsetChanged = offset != paintOffset_;
  paintOffset_ = offset;
  if (isWindow()) {
    resize(geometry.size());
  } else {
    setGeometry(geometry);
  }
  if (offsetChanged) {
    for (View* child : subviews()) child->applyFrame(child->shownFrame_);
    update();
  }
}

void View::setBoundsOrigin(const QPointF& origin) {
  if (origin == boundsOrigin_) return;
  boundsOrigin_ = origin;
  for (View* child : subviews()) child->applyFrame(child->shownFrame_);
}

void View::setBackgroundColor(const QColor& color) {
  backgroundColor_ = color;
  backgroundPattern_ = QImage();
  update();
}

void View::setBackgroundPattern(const QImage& tile) {
  backgroundPattern_ = tile;
  update();
}

void View::setAlpha(double alpha) {
  alpha_ = std::clamp(alpha, 0.0, 1.0);
  updateTouchTransparency();
  alphaAnimator_.change(shownAlpha_, alpha_);
}

void View::applyAlpha(double shown) {
  shownAlpha_ = shown;
  if (shown >= 0.999) {
    if (graphicsEffect()) setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect;
    setGraphicsEffect(effect);
  }
  effect->setOpacity(shown);
}

void View::setVisible(bool visible) {
  if (!reparenting_) hidden_ = !visible;
  QWidget::setVisible(visible);
}

void View::setUserInteractionEnabled(bool enabled) {
  userInteractionEnabled_ = enabled;
  updateTouchTransparency();
}

void View::updateTouchTransparency() {
  setAttribute(Qt::WA_TransparentForMouseEvents, !userInteractionEnabled_ || alpha_ < 0.01);
}

void View::setAccessibilityLabel(const QString& label) {
  if (label == accessibilityLabel_) return;
  accessibilityLabel_ = label;
  accessibility::nameChanged(this);
}

View* View::viewWithTag(int tag) {
  if (tag_ == tag) return this;
  for (View* child : subviews()) {
    if (View* found = child->viewWithTag(tag)) return found;
  }
  return nullptr;
}

void View::setCornerRadius(double radius) {
  cornerRadius_ = radius;
  updateMask();
  update();
}

void View::setClipsToBounds(bool clips) {
  clipsToBounds_ = clips;
  updateMask();
  update();
}

void View::updateMask() {
  if (!clipsToBounds_ || cornerRadius_ <= 0) {
    if (!mask().isEmpty()) clearMask();
    return;
  }
  setMask(roundedMask(QRectF(paintOffset_, frame_.size()), cornerRadius_));
}

QRegion View::roundedMask(const QRectF& shape, double radius) {
  // A widget mask has hard edges at the logical pixel grid: laid on the rounded shape itself
  // it cuts the smoothed edge the background is painted with into steps. One point wider, it
  // still keeps the subviews out of the corners and leaves the painted edge whole. Built row
  // by row: a region made from the shape's polygon loses pixels where the polygon closes.
  constexpr double kEdge = 1;
  const QRectF outer = shape.adjusted(-kEdge, -kEdge, kEdge, kEdge);
  const double r = std::min(radius, std::min(shape.width(), shape.height()) / 2) + kEdge;
  const double topCentre = outer.top() + r;
  const double bottomCentre = outer.bottom() - r;
  QRegion region;
  for (int row = int(std::floor(outer.top())); row < int(std::ceil(outer.bottom())); ++row) {
    const double y = row + 0.5;
    const double dy = y < topCentre ? topCentre - y : (y > bottomCentre ? y - bottomCentre : 0);
    if (dy >= r) continue;
    const double inset = r - std::sqrt(r * r - dy * dy);
    const int left = int(std::floor(outer.left() + inset));
    const int right = int(std::ceil(outer.right() - inset));
    region += QRect(left, row, right - left, 1);
  }
  return region;
}

void View::addSubview(View* view) {
  if (!view || view == this) return;
  view->reparenting_ = true;
  if (view->parentWidget() != this) {
    view->setParent(this);
  } else {
    view->raise();
  }
  view->reparenting_ = false;
  view->applyFrame(view->shownFrame_);
  view->QWidget::setVisible(!view->hidden_);
  didAddSubview(view);
}

void View::didAddSubview(View*) {}

void View::bringSubviewToFront(View* view) {
  if (view && view->parentWidget() == this) {
    view->raise();
    didAddSubview(view);
  }
}

void View::sendSubviewToBack(View* view) {
  if (view && view->parentWidget() == this) view->lower();
}

void View::detachFromSuperview() {
  if (!parentWidget()) return;
  reparenting_ = true;
  setParent(nullptr);
  reparenting_ = false;
}

void View::setParked(bool parked) {
  if (parked == parked_) return;
  parked_ = parked;
  QWidget::setVisible(!parked && !hidden_);
}

void View::removeFromSuperview() {
  if (!parentWidget()) return;
  detachFromSuperview();
  if (ownedByController_) return;
  QTimer::singleShot(0, this, [this] {
    if (!parentWidget()) deleteLater();
  });
}

View* View::superview() const { return qobject_cast<View*>(parentWidget()); }

QList<View*> View::subviews() const {
  QList<View*> views;
  for (QObject* child : children()) {
    // Other windows on the screen are layers of their own, not subviews.
    auto* view = qobject_cast<View*>(child);
    if (view && !view->isWindow() && !view->parked_ && !qobject_cast<Window*>(view)) views.append(view);
  }
  return views;
}

Window* View::window() const {
  for (const QWidget* widget = this; widget; widget = widget->parentWidget()) {
    if (auto* window = qobject_cast<Window*>(const_cast<QWidget*>(widget))) return window;
  }
  return nullptr;
}

QSizeF View::sizeThatFits(const QSizeF&) const { return frame_.size(); }

void View::sizeToFit() { setFrame(QRectF(frame_.topLeft(), sizeThatFits(frame_.size()))); }

QPointF View::convertPointTo(const QPointF& point, const View* other) const {
  auto absolute = [](const View* view, QPointF p) {
    for (; view; view = view->superview()) {
      if (view->isWindow()) break;
      const View* parent = view->superview();
      p += view->frame_.topLeft() - (parent ? parent->boundsOrigin_ : QPointF());
    }
    return p;
  };
  const QPointF inWindow = absolute(this, point - boundsOrigin_);
  return inWindow - absolute(other, -other->boundsOrigin_);
}

void View::autoresizeSubviews(const QSizeF& oldSize, const QSizeF& newSize) {
  for (View* child : subviews()) {
    const int mask = child->autoresizingMask_;
    if (mask == 0) continue;
    QRectF f = child->frame_;
    double x = f.x(), w = f.width(), y = f.y(), h = f.height();
    distribute(newSize.width() - oldSize.width(), mask & FlexibleLeftMargin, mask & FlexibleWidth,
               mask & FlexibleRightMargin, x, w, oldSize.width() - f.right());
    distribute(newSize.height() - oldSize.height(), mask & FlexibleTopMargin, mask & FlexibleHeight,
               mask & FlexibleBottomMargin, y, h, oldSize.height() - f.bottom());
    child->setFrame(QRectF(x, y, w, h));
  }
}

void View::draw(QPainter&, const QRectF&) {}

void View::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.translate(paintOffset_);
  const QRectF rect(QPointF(0, 0), shownFrame_.size());
  QBrush background;
  if (!backgroundPattern_.isNull()) {
    // The brush draws the tile at its size in points: Qt honours the image's pixel density.
    background = QBrush(backgroundPattern_);
  } else if (backgroundColor_.alpha() > 0) {
    background = QBrush(backgroundColor_);
  }
  if (background.style() != Qt::NoBrush) {
    if (cornerRadius_ > 0) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(background);
      painter.drawRoundedRect(rect, cornerRadius_, cornerRadius_);
    } else {
      painter.fillRect(rect, background);
    }
  }
  draw(painter, rect);
}

}  // namespace ui
