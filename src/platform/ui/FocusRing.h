#pragma once

#include "View.h"

namespace ui {

// The ring the kit draws round what has the keyboard focus: a rounded outline in the
// system's tint, on a layer over the whole screen window that takes no touches.
// REQUIRES: main thread.
class FocusRing : public View {
  Q_OBJECT

 public:
  static constexpr double kWidth = 2;

  FocusRing();

  // `rect` in the ring's superview; empty hides the ring.
  void surround(const QRectF& rect);
  QRectF surrounded() const { return surrounded_; }

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  QRectF surrounded_;
};

}  // namespace ui
