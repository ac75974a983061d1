#include "ProgressHUD.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "ActivityIndicatorView.h"
#include "Animation.h"
#include "Font.h"
#include "ProgressHUDDelegate.h"
#include "accessibility/AccessibilityEvents.h"

namespace ui {
namespace {

constexpr double kFadeDuration = 0.3;
constexpr double kLabelGap = 4;
constexpr double kLabelFontSize = 16;
constexpr double kCornerRadius = 10;

}  // namespace

ProgressHUD::ProgressHUD(View* view) : View(view ? view->bounds() : QRectF()) {
  setAutoresizingMask(FlexibleWidth | FlexibleHeight);
  wheel_ = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge);
  wheel_->setHidesWhenStopped(false);
  wheel_->startAnimating();
  addSubview(wheel_);
  setHidden(true);
  layoutSubviews();
}

ProgressHUD* ProgressHUD::showHUDAddedTo(View* view, bool animated) {
  auto* hud = new ProgressHUD(view);
  view->addSubview(hud);
  hud->show(animated);
  return hud;
}

void ProgressHUD::setMode(Mode mode) {
  mode_ = mode;
  layoutSubviews();
}

void ProgressHUD::setLabelText(const QString& text) {
  labelText_ = text;
  layoutSubviews();
  accessibility::nameChanged(this);
}

void ProgressHUD::setMargin(double margin) {
  margin_ = margin;
  layoutSubviews();
}

void ProgressHUD::setYOffset(double offset) {
  yOffset_ = offset;
  layoutSubviews();
}

QSizeF ProgressHUD::labelSize() const {
  if (labelText_.isEmpty()) return QSizeF();
  QSizeF size = Font::measure(labelText_, Font::boldSystem(kLabelFontSize), QSizeF(), false);
  size.setWidth(std::min(size.width(), frame().width() - 4 * margin_));
  return size;
}

QRectF ProgressHUD::boxRect() const {
  const QSizeF label = labelSize();
  QSizeF content = label;
  if (mode_ == Mode::Indeterminate) {
    const QSizeF wheel = wheel_->frame().size();
    content = QSizeF(std::max(wheel.width(), label.width()),
                     wheel.height() + (label.isEmpty() ? 0 : kLabelGap + label.height()));
  }
  QRectF box(QPointF(0, 0), content + QSizeF(2 * margin_, 2 * margin_));
  box.moveCenter(QPointF(frame().width() / 2, frame().height() / 2 + yOffset_));
  return box;
}

void ProgressHUD::layoutSubviews() {
  if (!wheel_) return;
  wheel_->setHidden(mode_ != Mode::Indeterminate);
  const QRectF box = boxRect();
  const QSizeF wheel = wheel_->frame().size();
  wheel_->setFrame(QRectF(box.center().x() - wheel.width() / 2, box.top() + margin_, wheel.width(), wheel.height()));
  update();
}

void ProgressHUD::draw(QPainter& painter, const QRectF&) {
  const QRectF box = boxRect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 204));
  painter.drawRoundedRect(box, kCornerRadius, kCornerRadius);
  if (labelText_.isEmpty()) return;
  const QSizeF label = labelSize();
  const double top =
      mode_ == Mode::Indeterminate ? box.top() + margin_ + wheel_->frame().height() + kLabelGap : box.top() + margin_;
  const QFont font = Font::boldSystem(kLabelFontSize);
  painter.setFont(font);
  painter.setPen(Qt::white);
  const QString shown = QFontMetricsF(font).elidedText(labelText_, Qt::ElideRight, label.width());
  painter.drawText(QRectF(box.center().x() - label.width() / 2, top, label.width(), label.height()),
                   Qt::AlignCenter | Qt::TextSingleLine, shown);
}

void ProgressHUD::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ProgressHUD::show(bool animated) {
  showing_ = true;
  if (pendingHide_) platform::DelayedPerform::cancel(pendingHide_);
  pendingHide_ = 0;
  setHidden(false);
  raise();
  if (animated && Animation::enabled()) {
    setAlpha(0);
    Animation::animate(kFadeDuration, [this] { setAlpha(1); });
  } else {
    setAlpha(1);
  }
  accessibility::announce(this);
}

void ProgressHUD::hide(bool animated) {
  if (!showing_) return;
  showing_ = false;
  pendingHide_ = 0;
  QPointer<ProgressHUD> self(this);
  Animation::animate(
      animated ? kFadeDuration : 0, [this] { setAlpha(0); },
      [self](bool) {
        if (self && !self->showing_) self->done();
      });
}

void ProgressHUD::hide(bool animated, double afterDelay) {
  if (pendingHide_) platform::DelayedPerform::cancel(pendingHide_);
  pendingHide_ = platform::DelayedPerform::after(afterDelay, this, [this, animated] { hide(animated); });
}

void ProgressHUD::done() {
  setHidden(true);
  setAlpha(1);
  if (removeOnHide_) removeFromSuperview();
  if (delegate_) delegate_->hudWasHidden(this);
}

}  // namespace ui
