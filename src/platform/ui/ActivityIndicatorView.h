#pragma once

#include <QTimer>

#include "View.h"

namespace ui {

// The spinning wheel of twelve spokes: gray (20 points) or white large (37 points).
// Spins only while animations are on; otherwise it shows a still wheel.
class ActivityIndicatorView : public View {
  Q_OBJECT

 public:
  enum class Style { Gray, White, WhiteLarge };

  explicit ActivityIndicatorView(Style style = Style::Gray);

  QColor color() const { return color_; }
  void setColor(const QColor& color);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  void setHidesWhenStopped(bool hides);

  // Draws `spokes` of the twelve spokes (fewer while a pull is in progress) in `rect`.
  static void paintWheel(QPainter& painter, const QRectF& rect, const QColor& color, int phase, int spokes = 12);

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  QColor color_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  int phase_ = 0;
  QTimer timer_;
};

}  // namespace ui
