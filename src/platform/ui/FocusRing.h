#pragma once

#include "View.h"

namespace ui {

// The ring the kit draws round what has the keyboard focus: a rounded outline in the
// system's tint, lined with white so it shows on tinted buttons too, kOutset points outside
// the focused rectangle (inside the window's edge), on a layer over the whole screen window
// that takes no touches. REQUIRES: main thread.
class FocusRing : public View {
  Q_OBJECT

 public:
  static constexpr double kWidth = 2;
  static constexpr double kOutset = 3;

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
