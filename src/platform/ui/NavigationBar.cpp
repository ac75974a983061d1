#include "NavigationBar.h"

#include <QPainter>

#include "BarButtonItem.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "NavigationItem.h"
#include "SystemVersion.h"

namespace ui {
namespace {

constexpr double kSideMargin = 8;
constexpr double kButtonPadding = 8;

QImage backChevron(const QColor& tint) {
  QImage image(QSize(13, 21) * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(tint, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(QPolygonF({QPointF(11, 2), QPointF(2.5, 10.5), QPointF(11, 19)}));
  return image;
}

// Plain bar buttons on the handset's own bars: system blue from version 7 on; before it
// they were white on the bar's darker background.
QColor defaultTint() { return SystemVersion::atLeast(7) ? QColor(0, 122, 255) : QColor(Qt::white); }

}  // namespace

NavigationBar::NavigationBar() : View(QRectF(0, 0, 320, kHeight)), tint_(defaultTint()) {
  titleLabel_ = new Label;
  titleLabel_->setFont(Font::boldSystem(17));
  titleLabel_->setTextAlignment(TextAlignment::Center);
  addSubview(titleLabel_);
  leftButton_ = makeButton(QString(), false, tint_);
  leftButton_->addAction(Control::Event::TouchUpInside, [this](Control*) {
    if (item_ && item_->leftBarButtonItem()) {
      item_->leftBarButtonItem()->trigger();
    } else if (back_) {
      back_();
    }
  });
  rightButton_ = makeButton(QString(), false, tint_);
  rightButton_->addAction(Control::Event::TouchUpInside, [this](Control*) {
    if (item_ && item_->rightBarButtonItem()) item_->rightBarButtonItem()->trigger();
  });
}

Button* NavigationBar::makeButton(const QString& title, bool done, const QColor& tint) {
  auto* button = new Button;
  button->setTitle(title);
  button->setTitleColor(tint);
  button->setTitleFont(done ? Font::boldSystem(17) : Font::system(17));
  button->setHidden(true);
  addSubview(button);
  return button;
}

void NavigationBar::setBackgroundImage(const QImage& image) {
  background_ = image;
  update();
}

void NavigationBar::setTintColor(const QColor& color) {
  tint_ = color;
  rebuild();
}

void NavigationBar::setTopInset(double inset) {
  if (inset == topInset_) return;
  topInset_ = inset;
  layoutSubviews();
}

void NavigationBar::showItem(NavigationItem* item, std::function<void()> back) {
  if (itemChanged_) disconnect(itemChanged_);
  item_ = item;
  back_ = std::move(back);
  if (item) itemChanged_ = connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
  rebuild();
}

void NavigationBar::rebuild() {
  for (QPointer<View>* shown : {&titleView_, &leftView_, &rightView_}) {
    if (*shown && (*shown)->parentWidget() == this) (*shown)->detachFromSuperview();
    *shown = nullptr;
  }
  leftButton_->setHidden(true);
  rightButton_->setHidden(true);
  titleLabel_->setHidden(true);
  if (!item_) return;

  if (View* titleView = item_->titleView()) {
    titleView_ = titleView;
    addSubview(titleView);
  } else {
    titleLabel_->setText(item_->title());
    titleLabel_->setHidden(false);
  }

  auto configure = [this](Button* button, BarButtonItem* barItem, QPointer<View>* custom) {
    if (barItem->customView()) {
      *custom = barItem->customView();
      addSubview(barItem->customView());
      return;
    }
    const bool done = barItem->style() == BarButtonItem::Style::Done;
    button->setTitle(barItem->title());
    button->setImage(QImage());
    button->setTitleFont(done ? Font::boldSystem(17) : Font::system(17));
    button->setTitleColor(barItem->tintColor().isValid() ? barItem->tintColor() : tint_);
    button->setEnabled(barItem->isEnabled());
    button->setHidden(false);
  };
  if (BarButtonItem* left = item_->leftBarButtonItem()) {
    configure(leftButton_, left, &leftView_);
  } else if (back_) {
    leftButton_->setTitle(QStringLiteral("返回"));
    leftButton_->setImage(backChevron(tint_));
    leftButton_->setTitleFont(Font::system(17));
    leftButton_->setTitleColor(tint_);
    leftButton_->setEnabled(true);
    leftButton_->setHidden(false);
  }
  if (BarButtonItem* right = item_->rightBarButtonItem()) configure(rightButton_, right, &rightView_);
  layoutSubviews();
}

void NavigationBar::layoutSubviews() {
  if (!titleLabel_) return;
  const double width = frame().width();
  const double top = topInset_;
  auto buttonWidth = [](Button* button) {
    const double image = button->image().isNull() ? 0 : button->image().deviceIndependentSize().width() + 4;
    return Font::measure(button->currentTitle(), button->titleFont(), QSizeF(), false).width() + image +
           2 * kButtonPadding;
  };
  double leftEdge = kSideMargin;
  double rightEdge = width - kSideMargin;
  if (leftView_) {
    const QSizeF size = leftView_->frame().size();
    leftView_->setFrame(QRectF(kSideMargin, top + (kHeight - size.height()) / 2, size.width(), size.height()));
    leftEdge = kSideMargin + size.width();
  } else if (!leftButton_->hidden()) {
    const double w = buttonWidth(leftButton_);
    leftButton_->setFrame(QRectF(0, top, w, kHeight));
    leftEdge = w;
  }
  if (rightView_) {
    const QSizeF size = rightView_->frame().size();
    rightView_->setFrame(
        QRectF(width - kSideMargin - size.width(), top + (kHeight - size.height()) / 2, size.width(), size.height()));
    rightEdge = width - kSideMargin - size.width();
  } else if (!rightButton_->hidden()) {
    const double w = buttonWidth(rightButton_);
    rightButton_->setFrame(QRectF(width - w, top, w, kHeight));
    rightEdge = width - w;
  }
  if (titleView_) {
    const QSizeF size = titleView_->frame().size();
    titleView_->setFrame(
        QRectF((width - size.width()) / 2, top + (kHeight - size.height()) / 2, size.width(), size.height()));
  }
  const double side = std::max(leftEdge, width - rightEdge) + 4;
  titleLabel_->setFrame(QRectF(side, top, std::max(0.0, width - 2 * side), kHeight));
}

void NavigationBar::draw(QPainter& painter, const QRectF& rect) {
  if (!background_.isNull()) {
    painter.drawImage(rect, background_);
    return;
  }
  painter.fillRect(rect, QColor(247, 247, 247));
  painter.fillRect(QRectF(0, rect.height() - 0.5, rect.width(), 0.5), QColor(0, 0, 0, 77));
}

}  // namespace ui
