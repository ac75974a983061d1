#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

namespace ui {

class View;

// Recognises a tap (press and release within the touch slop) anywhere on a view,
// including on its subviews, as the handset's recognisers do. Buttons and other kinds of
// control inside the view keep their own taps; a plain Control (a background) does not. Attached to the view: deleted
// with it.
class TapGestureRecognizer : public QObject {
  Q_OBJECT

 public:
  TapGestureRecognizer(View* view, std::function<void()> action);
  ~TapGestureRecognizer() override;

  View* view() const { return view_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool concerns(QObject* receiver) const;

  QPointer<View> view_;
  std::function<void()> action_;
  bool tracking_ = false;
  QPointF pressGlobal_;
};

}  // namespace ui
