#pragma once

#include <QPainterPath>
#include <QRectF>

// The pictograms of the application's images, as filled shapes fitted into a rectangle.
namespace glyphs {

QPainterPath handset(const QRectF& box);
QPainterPath gear(const QRectF& box, double holeRatio = 0.36);
QPainterPath speechBubble(const QRectF& box);
QPainterPath chevronLeft(const QRectF& box, double stroke);

}  // namespace glyphs
