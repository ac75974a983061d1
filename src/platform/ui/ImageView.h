#pragma once

#include <QImage>

#include "View.h"

namespace ui {

// Shows an image: stretched to the view (the default), fitted, filled (aspect fill, cut at
// the edges) or centred; with a corner radius and clipping the image is cut to the rounded
// shape. Takes no touches unless told to.
class ImageView : public View {
  Q_OBJECT

 public:
  enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

  explicit ImageView(const QRectF& frame = QRectF());
  explicit ImageView(const QImage& image);  // frame: the image's size in points at (0, 0)

  QImage image() const { return image_; }
  void setImage(const QImage& image);
  ContentMode contentMode() const { return mode_; }
  void setContentMode(ContentMode mode);

  QSizeF sizeThatFits(const QSizeF& size) const override;

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  QImage image_;
  ContentMode mode_ = ContentMode::ScaleToFill;
};

}  // namespace ui
