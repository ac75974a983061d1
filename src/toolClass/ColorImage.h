#pragma once

#include <QColor>
#include <QImage>

// UIImage(ColorImage): images made from a colour.
namespace ColorImage {

// A 1 x 1 image (scale 1) whose one pixel has the colour; the tab bar stretches it.
QImage ImageCreateWithColor(const QColor& color);

}  // namespace ColorImage
