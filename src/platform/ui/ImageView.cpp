#include "ImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ui {

ImageView::ImageView(const QRectF& frame) : View(frame) { setUserInteractionEnabled(false); }

ImageView::ImageView(const QImage& image) : ImageView(QRectF(QPointF(0, 0), image.deviceIndependentSize())) {
  image_ = image;
}

void ImageView::setImage(const QImage& image) {
  image_ = image;
  update();
}

void ImageView::setContentMode(ContentMode mode) {
  mode_ = mode;
  update();
}

QSizeF ImageView::sizeThatFits(const QSizeF&) const { return image_.deviceIndependentSize(); }

void ImageView::draw(QPainter& painter, const QRectF& rect) {
  if (image_.isNull() || rect.isEmpty()) return;
  const QSizeF natural = image_.deviceIndependentSize();
  QRectF target = rect;
  if (mode_ == ContentMode::AspectFit || mode_ == ContentMode::AspectFill) {
    const QSizeF scaled = natural.scaled(
        rect.size(), mode_ == ContentMode::AspectFit ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    target = QRectF(QPointF(0, 0), scaled);
    target.moveCenter(rect.center());
  } else if (mode_ == ContentMode::Center) {
    target = QRectF(QPointF(0, 0), natural);
    target.moveCenter(rect.center());
  }
  painter.save();
  if (clipsToBounds()) {
    QPainterPath clip;
    clip.addRoundedRect(rect, cornerRadius(), cornerRadius());
    painter.setClipPath(clip);
  }
  // On whole device pixels (the painter is already moved by the frame's fraction): Qt 6.4's
  // smooth scaling reads one pixel past the end of the image when the target starts between
  // pixels (a page sliding in), which faults when the image's buffer ends at a page boundary.
  const QPointF start = painter.transform().map(target.topLeft());
  target.moveTopLeft(painter.transform().inverted().map(QPointF(std::round(start.x()), std::round(start.y()))));
  painter.drawImage(target, image_);
  painter.restore();
}

}  // namespace ui
