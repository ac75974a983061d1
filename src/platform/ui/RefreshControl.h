#pragma once

#include "Control.h"

namespace ui {

class ActivityIndicatorView;

// Pull-to-refresh of a table: pulling the list down past the threshold starts refreshing
// and sends ValueChanged; while refreshing the control stays open above the first row
// until endRefreshing(). Shows a wheel (drawn in the tint colour, filling as the pull
// grows) and the title below it.
class RefreshControl : public Control {
  Q_OBJECT

 public:
  static constexpr double kHeight = 60;
  // How far past the top the list must be pulled to start a refresh.
  static constexpr double kThreshold = 80;

  RefreshControl();

  QString attributedTitle() const { return title_; }
  void setAttributedTitle(const QString& title);
  QColor tintColor() const { return tint_; }
  void setTintColor(const QColor& color);

  bool isRefreshing() const { return refreshing_; }
  void beginRefreshing();
  void endRefreshing();

  // Kit plumbing for the table: a new touch on it, how far the list is pulled, and a pull
  // past the threshold. One touch starts at most one refresh, however often its pull passes
  // the threshold (a refresh that ends while the finger is still down starts no other).
  void touchBegan() { firedThisTouch_ = false; }
  void setPullDistance(double distance);
  void pulledPastThreshold();
  // Keys refresh through the screen's own command, not through the control out of sight.
  bool takesKeyboardFocus() const override { return false; }

 signals:
  void refreshingChanged(bool refreshing);

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;
  void layoutSubviews() override;

 private:
  QString title_;
  QColor tint_ = QColor(128, 128, 128);
  bool refreshing_ = false;
  double pull_ = 0;
  bool firedThisTouch_ = false;
  ActivityIndicatorView* wheel_ = nullptr;
};

}  // namespace ui
