#include "RecirdTableViewCell.h"

#include "RecirdTableViewCellDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kWidth = 320;
constexpr double kMargin = 15;
constexpr double kButtonSize = 36;
constexpr double kButtonGap = 12;
const QColor kSecondLineColour(142, 142, 147);

// An icon-only button, named for a screen reader.
ui::Button* makeRowButton(const QString& name, const QString& normal, const QString& pressed, const QRectF& frame) {
  auto* button = new ui::Button(frame);
  button->setAccessibilityLabel(name);
  button->setImage(ui::Image::named(normal));
  button->setImage(ui::Image::named(pressed), ui::Button::State::Highlighted);
  button->setAutoresizingMask(ui::View::FlexibleLeftMargin | ui::View::FlexibleTopMargin |
                              ui::View::FlexibleBottomMargin);
  return button;
}

}  // namespace

const QString RecirdTableViewCell::reuseIdentifier = QStringLiteral("RecirdTableViewCell");

RecirdTableViewCell::RecirdTableViewCell(const QString& reuseIdentifier) : ui::TableViewCell(reuseIdentifier) {
  setFrame(QRectF(0, 0, kWidth, kHeight));
  View* content = contentView();

  const double buttonTop = (kHeight - kButtonSize) / 2;
  const double smsLeft = kWidth - kMargin - kButtonSize;
  const double phoneLeft = smsLeft - kButtonGap - kButtonSize;
  phoneButton_ =
      makeRowButton(QStringLiteral("回拨"), QStringLiteral("btn_call_nor.png"), QStringLiteral("btn_call_sel.png"),
                    QRectF(phoneLeft, buttonTop, kButtonSize, kButtonSize));
  phoneButton_->addAction(ui::Control::Event::TouchUpInside, [this](ui::Control*) { buttonPhone(); });
  content->addSubview(phoneButton_);
  smsButton_ = makeRowButton(QStringLiteral("发短信"), QStringLiteral("btn_sms_nor.png"),
                             QStringLiteral("btn_sms_sel.png"), QRectF(smsLeft, buttonTop, kButtonSize, kButtonSize));
  smsButton_->addAction(ui::Control::Event::TouchUpInside, [this](ui::Control*) { buttonSMS(); });
  content->addSubview(smsButton_);

  const double textWidth = phoneLeft - kButtonGap - kMargin;
  titleFirst_ = new ui::Label(QRectF(kMargin, 9, textWidth, 24));
  titleFirst_->setFont(ui::Font::system(17));
  titleFirst_->setAutoresizingMask(ui::View::FlexibleWidth);
  content->addSubview(titleFirst_);
  titleSecond_ = new ui::Label(QRectF(kMargin, 33, textWidth, 18));
  titleSecond_->setFont(ui::Font::system(13));
  titleSecond_->setTextColor(kSecondLineColour);
  titleSecond_->setAutoresizingMask(ui::View::FlexibleWidth);
  content->addSubview(titleSecond_);
}

void RecirdTableViewCell::buttonPhone() {
  if (delegate_) delegate_->buttonPhoneClick(this);
}

void RecirdTableViewCell::buttonSMS() {
  if (delegate_) delegate_->buttonSMSClick(this);
}
