#include "FeedbackMessageCell.h"

#include <cmath>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kTimeHeight = 22;
constexpr double kSideMargin = 12;
constexpr double kPadding = 9;
constexpr double kMaxTextWidthShare = 0.68;
constexpr double kBottomSpace = 8;
constexpr double kPendingWidth = 56;
constexpr double kTextSize = 15;

const QColor kUserBubble(26, 111, 238);
const QColor kSupportBubble(232, 236, 244);
const QColor kSupportText(60, 68, 82);
const QColor kTimeColor(164, 164, 164);

QSizeF textSize(const QString& text, double tableWidth) {
  const QSizeF size =
      ui::Font::measure(text, ui::Font::system(kTextSize), QSizeF(tableWidth * kMaxTextWidthShare, 0), true);
  return QSizeF(std::ceil(size.width()), std::ceil(size.height()));
}

// Pending messages go out with the next exchange; refused ones never will.
QString deliveryMark(const kits::FeedbackMessage& message) {
  if (message.author != kits::FeedbackMessage::Author::User) return QString();
  switch (message.delivery) {
    case kits::FeedbackMessage::Delivery::Sent:
      return QString();
    case kits::FeedbackMessage::Delivery::Pending:
      return QStringLiteral("未发送");
    case kits::FeedbackMessage::Delivery::Refused:
      return QStringLiteral("发送失败");
  }
  return QString();
}

}  // namespace

FeedbackMessageCell::FeedbackMessageCell(const QString& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  setSelectionStyle(SelectionStyle::None);

  timeLabel_ = new ui::Label;
  timeLabel_->setFont(ui::Font::system(11));
  timeLabel_->setTextColor(kTimeColor);
  timeLabel_->setTextAlignment(ui::TextAlignment::Center);
  contentView()->addSubview(timeLabel_);

  bubble_ = new ui::View;
  bubble_->setCornerRadius(10);
  bubble_->setClipsToBounds(true);
  contentView()->addSubview(bubble_);

  bubbleLabel_ = new ui::Label;
  bubbleLabel_->setFont(ui::Font::system(kTextSize));
  bubbleLabel_->setNumberOfLines(0);
  bubble_->addSubview(bubbleLabel_);

  deliveryLabel_ = new ui::Label;
  deliveryLabel_->setFont(ui::Font::system(11));
  deliveryLabel_->setTextColor(QColor(255, 59, 48));
  deliveryLabel_->setTextAlignment(ui::TextAlignment::Right);
  contentView()->addSubview(deliveryLabel_);
}

void FeedbackMessageCell::setMessage(const kits::FeedbackMessage& message) {
  fromUser_ = message.author == kits::FeedbackMessage::Author::User;
  timeLabel_->setText(message.time);
  bubbleLabel_->setText(message.text);
  bubbleLabel_->setTextColor(fromUser_ ? Qt::white : kSupportText);
  bubble_->setBackgroundColor(fromUser_ ? kUserBubble : kSupportBubble);
  deliveryLabel_->setText(deliveryMark(message));
  deliveryLabel_->setHidden(deliveryLabel_->text().isEmpty());
  layoutSubviews();
}

double FeedbackMessageCell::heightForMessage(const kits::FeedbackMessage& message, double width) {
  return kTimeHeight + textSize(message.text, width).height() + 2 * kPadding + kBottomSpace;
}

void FeedbackMessageCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const double width = frame().width();
  timeLabel_->setFrame(QRectF(0, 0, width, kTimeHeight));
  const QSizeF text = textSize(bubbleLabel_->text(), width);
  const QSizeF bubble(text.width() + 2 * kPadding, text.height() + 2 * kPadding);
  const double x = fromUser_ ? width - kSideMargin - bubble.width() : kSideMargin;
  bubble_->setFrame(QRectF(QPointF(x, kTimeHeight), bubble));
  bubbleLabel_->setFrame(QRectF(QPointF(kPadding, kPadding), text));
  deliveryLabel_->setFrame(QRectF(x - kPendingWidth - 6, kTimeHeight + bubble.height() - 16, kPendingWidth, 16));
}
