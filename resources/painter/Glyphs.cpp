#include "Glyphs.h"

#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>

namespace glyphs {
namespace {

// Maps a shape drawn in a 100 x 100 design box into `box`.
QPainterPath fitted(const QPainterPath& design, const QRectF& box) {
  QTransform t;
  t.translate(box.left(), box.top());
  t.scale(box.width() / 100.0, box.height() / 100.0);
  return t.map(design);
}

QPainterPath cup(const QPointF& centre, double angleDegrees) {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(-17, -13, 34, 26), 11, 11);
  QTransform t;
  t.translate(centre.x(), centre.y());
  t.rotate(angleDegrees);
  return t.map(shape);
}

}  // namespace

QPainterPath handset(const QRectF& box) {
  // A receiver lying from upper left (ear) to lower right (mouth), its grip bowed down-left;
  // each cup lies along the grip where it ends.
  QPainterPath grip(QPointF(22, 24));
  grip.cubicTo(QPointF(8, 52), QPointF(48, 92), QPointF(76, 78));
  QPainterPathStroker stroker;
  stroker.setWidth(19);
  stroker.setCapStyle(Qt::RoundCap);
  QPainterPath shape = stroker.createStroke(grip);
  shape = shape.united(cup(QPointF(25, 19), -60));
  shape = shape.united(cup(QPointF(81, 75), -28));
  shape.setFillRule(Qt::WindingFill);
  return fitted(shape.simplified(), box);
}

QPainterPath gear(const QRectF& box, double holeRatio) {
  constexpr int kTeeth = 8;
  // Per tooth: root, tip, tip, root, at these angles (degrees) from the tooth's middle.
  const double offsets[] = {-15, -8, 8, 15};
  const double radii[] = {37, 50, 50, 37};
  QPolygonF outline;
  for (int tooth = 0; tooth < kTeeth; ++tooth) {
    for (int i = 0; i < 4; ++i) {
      const double angle = (tooth * 360.0 / kTeeth + offsets[i]) * M_PI / 180;
      outline << QPointF(50 + radii[i] * std::cos(angle), 50 + radii[i] * std::sin(angle));
    }
  }
  QPainterPath shape;
  shape.addPolygon(outline);
  shape.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(QPointF(50, 50), 50 * holeRatio, 50 * holeRatio);
  return fitted(shape.subtracted(hole), box);
}

QPainterPath speechBubble(const QRectF& box) {
  QPainterPath shape;
  shape.addRoundedRect(QRectF(4, 10, 92, 64), 22, 22);
  QPainterPath tail(QPointF(22, 66));
  tail.lineTo(QPointF(14, 92));
  tail.lineTo(QPointF(44, 72));
  tail.closeSubpath();
  return fitted(shape.united(tail), box);
}

QPainterPath chevronLeft(const QRectF& box, double stroke) {
  QPainterPath line(QPointF(box.right(), box.top()));
  line.lineTo(QPointF(box.left(), box.center().y()));
  line.lineTo(QPointF(box.right(), box.bottom()));
  QPainterPathStroker stroker;
  stroker.setWidth(stroke);
  stroker.setCapStyle(Qt::RoundCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  return stroker.createStroke(line);
}

}  // namespace glyphs
