#include "AlertView.h"

#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "AlertViewDelegate.h"
#include "Animation.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "Screen.h"
#include "ScrollView.h"
#include "Window.h"
#include "accessibility/AccessibilityEvents.h"

namespace ui {
namespace {

constexpr double kPadding = 16;
constexpr double kSpacing = 6;
constexpr double kButtonHeight = 44;
constexpr double kFadeDuration = 0.2;
// Kept free above and below the alert; the top one also clears the status bar.
constexpr double kScreenMargin = 24;
const QColor kButtonTint(0, 122, 255);
const QColor kRule(0, 0, 0, 50);

}  // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : View(QRectF(0, 0, kWidth, 120)), delegate_(delegate) {
  setBackgroundColor(QColor(248, 248, 248, 250));
  setCornerRadius(7);
  setClipsToBounds(true);
  titleLabel_ = new Label;
  titleLabel_->setFont(Font::boldSystem(17));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  titleLabel_->setNumberOfLines(0);
  titleLabel_->setText(title);
  View::addSubview(titleLabel_);
  messageLabel_ = new Label;
  messageLabel_->setFont(Font::system(14));
  messageLabel_->setTextAlignment(TextAlignment::Center);
  messageLabel_->setNumberOfLines(0);
  messageLabel_->setText(message);
  View::addSubview(messageLabel_);
  if (!cancelButtonTitle.isNull()) cancelIndex_ = addButtonWithTitle(cancelButtonTitle);
  for (const QString& other : otherButtonTitles) addButtonWithTitle(other);
}

int AlertView::addButtonWithTitle(const QString& title) {
  const int index = int(buttons_.size());
  auto* button = new Button;
  button->setTitle(title);
  button->setTitleColor(kButtonTint);
  button->setTitleFont(Font::system(17));
  button->addAction(Control::Event::TouchUpInside, [this, index](Control*) {
    if (dismissed_) return;
    QPointer<AlertView> self(this);
    if (delegate_) delegate_->alertViewClickedButtonAtIndex(this, index);
    if (self) dismissWithClickedButtonIndex(index, true);
  });
  View::addSubview(button);
  buttons_.append(button);
  layoutAlert();
  return index;
}

QString AlertView::buttonTitleAtIndex(int index) const {
  Button* button = buttonAtIndex(index);
  return button ? button->title() : QString();
}

Button* AlertView::buttonAtIndex(int index) const {
  return index >= 0 && index < buttons_.size() ? buttons_[index] : nullptr;
}

void AlertView::addSubview(View* view) {
  View::addSubview(view);
  layoutAlert();
}

QList<View*> AlertView::contentViews() const {
  QList<View*> views;
  for (const QPointer<View>& view : scrolledViews_) {
    if (view && view->superview() == textScroll_) views.append(view);
  }
  for (View* view : subviews()) {
    const bool button = std::any_of(buttons_.begin(), buttons_.end(), [view](Button* b) { return b == view; });
    if (view != titleLabel_ && view != messageLabel_ && view != textScroll_ && !button) views.append(view);
  }
  return views;
}

void AlertView::scrollAddedViews() {
  for (View* view : contentViews()) {
    if (view->superview() == textScroll_) continue;
    textScroll_->addSubview(view);
    scrolledViews_.append(view);
  }
}

QList<QRectF> AlertView::buttonRects(double top) const {
  QList<QRectF> rects(buttons_.size());
  if (buttons_.size() == 2) {
    // Side by side, cancel on the left.
    const int left = cancelIndex_ == 1 ? 1 : 0;
    rects[left] = QRectF(0, top, kWidth / 2, kButtonHeight);
    rects[1 - left] = QRectF(kWidth / 2, top, kWidth / 2, kButtonHeight);
    return rects;
  }
  double y = top;
  for (int i = 0; i < buttons_.size(); ++i) {
    if (i == cancelIndex_) continue;
    rects[i] = QRectF(0, y, kWidth, kButtonHeight);
    y += kButtonHeight;
  }
  if (cancelIndex_ >= 0) rects[cancelIndex_] = QRectF(0, y, kWidth, kButtonHeight);
  return rects;
}

void AlertView::layoutSubviews() { layoutAlert(); }

void AlertView::layoutAlert() {
  if (inLayout_ || !messageLabel_) return;
  inLayout_ = true;
  const double textWidth = kWidth - 2 * kPadding;
  double y = kPadding + 4;
  for (Label* label : {titleLabel_, messageLabel_}) {
    label->setHidden(label->text().isEmpty());
    if (label->text().isEmpty()) continue;
    const double height = label->sizeThatFits(QSizeF(textWidth, 0)).height();
    label->setFrame(QRectF(kPadding, y, textWidth, height));
    y += height + kSpacing;
  }
  for (View* view : contentViews()) {
    const QSizeF size = view->frame().size();
    view->setFrame(QRectF((kWidth - size.width()) / 2, y, size.width(), size.height()));
    y += size.height() + kSpacing;
  }
  const double textHeight = y + kPadding - kSpacing;
  const QRectF screen = Screen::bounds();
  double buttonsHeight = 0;
  for (const QRectF& rect : buttonRects(0)) buttonsHeight = std::max(buttonsHeight, rect.bottom());
  const double textRoom = std::max(kButtonHeight, screen.height() - 2 * kScreenMargin - buttonsHeight);
  // Until shown, callers may still adjust the labels as the alert's first two subviews.
  if (shown_ && textHeight > textRoom && !textScroll_) {
    textScroll_ = new ScrollView;
    View::addSubview(textScroll_);
    for (Label* label : {titleLabel_, messageLabel_}) textScroll_->addSubview(label);
  }
  double buttonsTop = textHeight;
  if (textScroll_) {
    scrollAddedViews();
    buttonsTop = std::min(textHeight, textRoom);
    textScroll_->setFrame(QRectF(0, 0, kWidth, buttonsTop));
    textScroll_->setContentSize(QSizeF(kWidth, textHeight));
  }
  buttonsTop_ = buttonsTop;
  const QList<QRectF> rects = buttonRects(buttonsTop);
  double bottom = buttonsTop;
  for (int i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setFrame(rects[i]);
    buttons_[i]->setTitleFont(i == cancelIndex_ && buttons_.size() > 1 ? Font::boldSystem(17) : Font::system(17));
    bottom = std::max(bottom, rects[i].bottom());
  }
  setFrame(QRectF((screen.width() - kWidth) / 2, (screen.height() - bottom) / 2, kWidth, bottom));
  update();
  inLayout_ = false;
}

void AlertView::draw(QPainter& painter, const QRectF&) {
  if (buttons_.isEmpty()) return;
  const QList<QRectF> rects = buttonRects(buttonsTop_);
  for (const QRectF& rect : rects) {
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 0.5), kRule);
    if (rect.left() > 0) painter.fillRect(QRectF(rect.left(), rect.top(), 0.5, rect.height()), kRule);
  }
}

void AlertView::show() {
  if (shown_) return;
  shown_ = true;
  auto* backdrop = new Window(Screen::bounds());
  backdrop->setWindowLevel(Window::kLevelAlert);
  backdrop->setDeletedWithScreen(true);
  backdrop->setBackgroundColor(QColor(0, 0, 0, 100));
  backdrop->addSubview(this);
  layoutAlert();
  backdrop->setHidden(false);
  if (backdrop->isScreen()) backdrop->makeKeyAndVisible();
  if (Animation::enabled()) {
    backdrop->setAlpha(0);
    Animation::animate(kFadeDuration, [backdrop] { backdrop->setAlpha(1); });
  }
  accessibility::alertShown(this);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
  if (dismissed_) return;
  dismissed_ = true;
  accessibility::alertDismissed(this);
  QPointer<AlertView> self(this);
  if (delegate_) delegate_->alertViewWillDismissWithButtonIndex(this, index);
  if (!self) return;
  QPointer<View> backdrop = window();
  Animation::animate(
      animated && backdrop ? kFadeDuration : 0,
      [&] {
        if (backdrop) backdrop->setAlpha(0);
      },
      [self, backdrop, index](bool) {
        if (!self) return;
        if (self->delegate_) self->delegate_->alertViewDidDismissWithButtonIndex(self, index);
        if (backdrop) {
          backdrop->hide();
          backdrop->deleteLater();
        } else if (self) {
          self->deleteLater();
        }
      });
}

}  // namespace ui
