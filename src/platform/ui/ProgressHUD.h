#pragma once

#include "View.h"
#include "platform/env/DelayedPerform.h"

namespace ui {

class ActivityIndicatorView;
class ProgressHUDDelegate;

// The progress overlay: a dark rounded box in the middle of the view it covers, with a
// spinning wheel and a label (waiting mode) or the label alone (text-only mode). It blocks
// touches to the view while shown. A timed hide runs through platform::DelayedPerform, so
// tests move time by hand (platform::ManualClock). REQUIRES: main thread.
class ProgressHUD : public View {
  Q_OBJECT

 public:
  enum class Mode { Indeterminate, Text };

  // Covers `view`'s bounds; not yet added to it.
  explicit ProgressHUD(View* view);
  // Creates an overlay, adds it to `view` and shows it.
  static ProgressHUD* showHUDAddedTo(View* view, bool animated);

  Mode mode() const { return mode_; }
  void setMode(Mode mode);
  QString labelText() const { return labelText_; }
  void setLabelText(const QString& text);
  double margin() const { return margin_; }
  void setMargin(double margin);
  double yOffset() const { return yOffset_; }
  void setYOffset(double offset);
  bool removeFromSuperViewOnHide() const { return removeOnHide_; }
  void setRemoveFromSuperViewOnHide(bool remove) { removeOnHide_ = remove; }
  ProgressHUDDelegate* delegate() const { return delegate_; }
  void setDelegate(ProgressHUDDelegate* delegate) { delegate_ = delegate; }  // not owned

  void show(bool animated);
  void hide(bool animated);
  void hide(bool animated, double afterDelay);
  bool isShowing() const { return showing_; }
  // The box in the overlay's coordinates.
  QRectF boxRect() const;

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;
  void layoutSubviews() override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QSizeF labelSize() const;
  void done();

  Mode mode_ = Mode::Indeterminate;
  QString labelText_;
  double margin_ = 20;
  double yOffset_ = 0;
  bool removeOnHide_ = false;
  bool showing_ = false;
  ProgressHUDDelegate* delegate_ = nullptr;
  ActivityIndicatorView* wheel_ = nullptr;
  platform::DelayedPerform::Id pendingHide_ = 0;
};

}  // namespace ui
