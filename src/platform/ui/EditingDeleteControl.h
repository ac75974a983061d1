#pragma once

#include "Control.h"

namespace ui {

// The red round minus at the left of a row in edit mode; turned upright while the row's
// delete button shows.
class EditingDeleteControl : public Control {
  Q_OBJECT

 public:
  static constexpr double kWidth = 38;

  EditingDeleteControl();
  void setTurned(bool turned);

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  bool turned_ = false;
};

}  // namespace ui
