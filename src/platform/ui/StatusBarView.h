#pragma once

#include <QTimer>

#include "View.h"

namespace ui {

// Draws the status bar of the screen window: carrier and signal, the time, the battery.
// Takes no touches.
class StatusBarView : public View {
  Q_OBJECT

 public:
  StatusBarView();

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  QTimer clock_;
};

}  // namespace ui
