#pragma once

#include "kits/FeedbackMessage.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// One entry of the feedback conversation: its time above a bubble, the user's messages on
// the right in the application's blue, the support's replies on the left in grey; a
// message still waiting to go out is marked "未发送", one the service refused "发送失败".
class FeedbackMessageCell : public ui::TableViewCell {
  Q_OBJECT

 public:
  static inline const QString kReuseIdentifier = QStringLiteral("FeedbackMessageCell");

  explicit FeedbackMessageCell(const QString& reuseIdentifier = kReuseIdentifier);

  void setMessage(const kits::FeedbackMessage& message);
  ui::Label* timeLabel() const { return timeLabel_; }
  ui::Label* bubbleLabel() const { return bubbleLabel_; }
  ui::Label* deliveryLabel() const { return deliveryLabel_; }

  // The row height a message needs in a table of the given width.
  static double heightForMessage(const kits::FeedbackMessage& message, double width);

 protected:
  void layoutSubviews() override;

 private:
  ui::Label* timeLabel_ = nullptr;
  ui::View* bubble_ = nullptr;
  ui::Label* bubbleLabel_ = nullptr;
  ui::Label* deliveryLabel_ = nullptr;
  bool fromUser_ = true;
};
