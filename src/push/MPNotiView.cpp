#include "MPNotiView.h"

#include "MPNotiWindow.h"
#include "ZZPushMessage.h"
#include "platform/env/Device.h"
#include "platform/env/Log.h"
#include "platform/notify/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/accessibility/Accessibility.h"
#include "resources/Bundle.h"

namespace {

constexpr qsizetype kTitleUnits = 10;
constexpr qsizetype kDetailUnits = 18;
constexpr double kTitleX = 45;
constexpr double kNowGap = 10;
// How wide the measured title may push "现在" to the right.
constexpr double kPhoneTitleWidthLimit = 215;
constexpr double kTabletTitleWidthLimit = 140;
constexpr double kTabletStripWidth = 1024;
// Upward drags up to this far only move the banner; further ones dismiss it.
constexpr double kDismissOffset = 5;

QImage bannerImage(const QString& name) {
  return ui::Image::withContentsOfFile(
      QStringLiteral("%1/%2").arg(resources::Bundle::resourcePath(), QStringLiteral("push-images.bundle/") + name));
}

ui::Label* bannerLabel(const QRectF& frame, const QFont& font, const QColor& color) {
  auto* label = new ui::Label(frame);
  label->setFont(font);
  label->setTextColor(color);
  label->setTextAlignment(ui::TextAlignment::Left);
  label->setNumberOfLines(1);
  label->setLineBreakMode(ui::Label::LineBreak::TruncatingTail);
  return label;
}

// Texts are cut by UTF-16 code units, as the message list counts them.
QString shownTitle(const QString& title) { return title.size() > kTitleUnits ? title.left(kTitleUnits) : title; }

QString shownDetail(const QString& text) {
  return text.size() > kDetailUnits ? QStringLiteral("%1...").arg(text.left(kDetailUnits)) : text;
}

QRectF withY(QRectF frame, double y) {
  frame.moveTop(y);
  return frame;
}

}  // namespace

MPNotiView::MPNotiView(const QRectF& frame) : ui::Control(frame) {
  const double width = notificationRect().width();
  setAutoresizingMask(FlexibleWidth);

  bgControl_ = new ui::Control(QRectF(0, 0, width, kHeight));
  bgControl_->setBackgroundPattern(bannerImage(QStringLiteral("tstopbj.png")));
  addSubview(bgControl_);

  scrollv_ = new ui::ScrollView(QRectF(0, 0, width, kHeight));
  scrollv_->setContentSize(QSizeF(0, 100));
  scrollv_->setShowsVerticalScrollIndicator(false);
  scrollv_->setDelegate(this);
  bgControl_->addSubview(scrollv_);

  bgLine_ = new ui::ImageView(QRectF(width / 2 - 18.5, 59, 37, 5));
  bgLine_->setImage(bannerImage(QStringLiteral("tstopt.png")));
  bgControl_->addSubview(bgLine_);

  logoImgV_ = new ui::ImageView(QRectF(QPointF(12.5, 15), kLogoSize));
  logoImgV_->setContentMode(ui::ImageView::ContentMode::AspectFill);
  logoImgV_->setCornerRadius(4);
  logoImgV_->setClipsToBounds(true);
  bgControl_->addSubview(logoImgV_);

  titleLabel_ = bannerLabel(QRectF(kTitleX, 13, 225, 18), ui::Font::boldSystem(14), Qt::white);
  bgControl_->addSubview(titleLabel_);
  detailLabel_ = bannerLabel(QRectF(kTitleX, 31, 265, 18), ui::Font::system(14), QColor(247, 247, 247));
  bgControl_->addSubview(detailLabel_);

  new ui::TapGestureRecognizer(this, [this] { handleTap(); });
  // Read as the handset's banners are: a notification of its texts, opened as a tap opens it.
  ui::accessibility::setRole(this, QAccessible::Notification);
  ui::accessibility::addAction(this, QStringLiteral("打开"), [this] { handleTap(); });
}

MPNotiView::~MPNotiView() {
  stopTimer();
  scrollv_->setDelegate(nullptr);
}

void MPNotiView::showNextNotification(const ZZAppPushMessage& message, const QImage& icon) {
  titleLabel_->setText(shownTitle(message.title));
  detailLabel_->setText(shownDetail(message.msg));
  logoImgV_->setImage(icon);
  message_ = message;

  const QFont titleFont = ui::Font::boldSystem(14);
  textSizeTemp_ = ui::Font::measure(titleLabel_->text(), titleFont, QSizeF(0, 18), true);
  const bool tablet = platform::Device::isTablet();
  const double titleWidth = qMin(textSizeTemp_.width(), tablet ? kTabletTitleWidthLimit : kPhoneTitleWidthLimit);

  delete nowLabel_;
  nowLabel_ =
      bannerLabel(QRectF(titleWidth + kTitleX + kNowGap, 15, 50, 18), ui::Font::boldSystem(11), QColor(135, 136, 141));
  nowLabel_->setText(QStringLiteral("现在"));
  addSubview(nowLabel_);

  if (tablet) {
    const double m = notificationRect().width() * 0.5 - kTabletTitleWidthLimit;
    logoImgV_->setFrame(QRectF(QPointF(m - 30, 15), kLogoSize));
    titleLabel_->setFrame(QRectF(m, 13, kTabletTitleWidthLimit, 18));
    nowLabel_->setFrame(QRectF(m + titleWidth + kNowGap, 15, 50, 18));
    detailLabel_->setFrame(QRectF(m, 31, 265, 18));
  }

  setFrame(withY(frame(), -kHeight));
  ui::Animation::animate(kSlideSeconds, [this] { setFrame(withY(frame(), 0)); });

  stopTimer();
  timer_ = platform::DelayedPerform::after(kShownSeconds, this, [this] {
    timer_.reset();
    backToTop();
  });
}

void MPNotiView::backToTop() {
  stopTimer();
  ui::Animation::animate(kSlideSeconds, [this] { setFrame(withY(frame(), -kHeight)); });
  // Out of the window at once, but kept: the window holds on to its last banner.
  setParked(true);
  platform::NotificationCenter::defaultCenter().postNotificationName(kHideWindowOfNotiTopNotification);
}

void MPNotiView::handleTap() {
  ZZPushMessage::sharedInstance().reportPresentation(push_reports::kBannerCategory, push_reports::kTapped, message_);
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  center.postNotificationName(kTapMpNotiViewTuiSongNotification, message_);
  center.postNotificationName(kHideWindowOfNotiTopNotification);
}

void MPNotiView::scrollViewDidScroll(ui::ScrollView* scrollView) {
  const double y = scrollView->contentOffset().y();
  if (y <= 0) return;
  if (y <= kDismissOffset) {
    ui::Animation::animate(kSlideSeconds, [this, y] { setFrame(withY(frame(), -y)); });
    if (delegate_) delegate_->mpNotiViewScrollToY(y);
    return;
  }
  platform::log(QStringLiteral("scrollView.contentOffset.y = %1").arg(y));
  backToTop();
}

void MPNotiView::willRotateView(bool) {
  setFrame(QRectF(0, 0, notificationRect().width(), kHeight));
  if (!platform::Device::isTablet()) return;
  constexpr double left = 372;
  bgControl_->setFrame(QRectF(0, 0, kTabletStripWidth, kHeight));
  logoImgV_->setFrame(QRectF(QPointF(342, 15), kLogoSize));
  titleLabel_->setFrame(QRectF(left, 13, kTabletTitleWidthLimit, 18));
  if (nowLabel_) nowLabel_->setFrame(QRectF(left + textSizeTemp_.width() + kNowGap, 15, 50, 18));
  detailLabel_->setFrame(QRectF(left, 31, 265, 18));
  bgLine_->setFrame(QRectF(kTabletStripWidth / 2 - 18.5, 59, 37, 5));
}

void MPNotiView::stopTimer() {
  if (!timer_) return;
  platform::DelayedPerform::cancel(*timer_);
  timer_.reset();
}
