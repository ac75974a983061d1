#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include "View.h"

namespace ui {

class AlertViewDelegate;
class Button;
class Label;
class ScrollView;

// A modal alert over the screen: title, message, the views added to it, and buttons by
// index. The cancel button (if any) is index 0, the others follow in the order added; two
// buttons sit side by side (cancel on the left), more are stacked with cancel last. Its
// first two subviews are the title and message labels. A tap on a button tells the delegate
// (clicked, will dismiss, did dismiss) and closes the alert.
//
// The alert stays within the screen whatever its text: once shown, a title, message and
// added views taller than the screen leaves room for go into a scroll view above the
// buttons, and are scrolled there, so the buttons can always be reached.
//
// Ownership: the caller owns an alert until show(); from then on the screen does, and the
// alert is deleted after it has been dismissed. REQUIRES: main thread.
class AlertView : public View {
  Q_OBJECT

 public:
  static constexpr double kWidth = 270;

  AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate, const QString& cancelButtonTitle,
            const QStringList& otherButtonTitles = {});

  AlertViewDelegate* delegate() const { return delegate_; }
  void setDelegate(AlertViewDelegate* delegate) { delegate_ = delegate; }  // not owned
  Label* titleLabel() const { return titleLabel_; }
  Label* messageLabel() const { return messageLabel_; }

  int addButtonWithTitle(const QString& title);
  int numberOfButtons() const { return int(buttons_.size()); }
  int cancelButtonIndex() const { return cancelIndex_; }
  QString buttonTitleAtIndex(int index) const;
  Button* buttonAtIndex(int index) const;

  void addSubview(View* view) override;
  void show();
  bool isShown() const { return shown_ && !dismissed_; }
  void dismissWithClickedButtonIndex(int index, bool animated);

 protected:
  void layoutSubviews() override;
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  void layoutAlert();
  // REQUIRES: textScroll_.
  void scrollAddedViews();
  QList<View*> contentViews() const;
  QList<QRectF> buttonRects(double top) const;

  AlertViewDelegate* delegate_ = nullptr;
  Label* titleLabel_ = nullptr;
  Label* messageLabel_ = nullptr;
  QList<Button*> buttons_;
  ScrollView* textScroll_ = nullptr;     // made once the text outgrows the screen
  QList<QPointer<View>> scrolledViews_;  // the added views moved into textScroll_
  int cancelIndex_ = -1;
  bool shown_ = false;
  bool dismissed_ = false;
  bool inLayout_ = false;
  double buttonsTop_ = 0;
};

}  // namespace ui
