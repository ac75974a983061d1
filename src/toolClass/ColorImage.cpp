#include "ColorImage.h"

namespace ColorImage {

QImage ImageCreateWithColor(const QColor& color) {
  // Not premultiplied, so a translucent colour keeps its exact components.
  QImage image(1, 1, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

}  // namespace ColorImage
