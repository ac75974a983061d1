#pragma once

#include "Control.h"

namespace ui {

// An on/off switch, 51 x 31 points: a white knob on a green track when on, on a white
// track with a grey rim when off. A tap flips it and sends ValueChanged; setOn does not.
class Switch : public Control {
  Q_OBJECT

 public:
  static constexpr double kWidth = 51;
  static constexpr double kHeight = 31;

  explicit Switch(const QPointF& origin = QPointF());

  bool isOn() const { return on_; }
  void setOn(bool on);

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  bool on_ = false;
};

}  // namespace ui
