#pragma once

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <optional>

#include "ZZAppPushMessage.h"
#include "platform/env/DelayedPerform.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollViewDelegate.h"

namespace ui {
class ImageView;
class ScrollView;
}  // namespace ui

// Listens for the small upward drags of a banner that do not dismiss it.
class MpNotiViewDelegate {
 public:
  virtual ~MpNotiViewDelegate() = default;
  // `y` (0 < y <= 5): how far the banner has been pulled up.
  virtual void mpNotiViewScrollToY(double y) = 0;
};

// One push message as a banner sliding down over the status bar: the application's icon,
// the title (10 UTF-16 units at most), "现在", the message text (18 units, then "..."),
// over a dark strip with a handle. It hides itself after 8 seconds, on an upward swipe of
// more than 5 points, or on a tap (which posts the message as "tapMpNotiViewTuiSong").
// Hiding posts "hideWindowOfNotiTop" for the window that carries it. REQUIRES: main thread.
class MPNotiView : public ui::Control, private ui::ScrollViewDelegate {
  Q_OBJECT

 public:
  static constexpr double kHeight = 64;
  static constexpr double kSlideSeconds = 0.5;
  static constexpr double kShownSeconds = 8.0;
  // The place of the application's icon.
  static constexpr QSizeF kLogoSize{20, 20};

  explicit MPNotiView(const QRectF& frame);
  ~MPNotiView() override;

  // Fills the banner (without icon when `icon` is null), slides it in from above and starts
  // the hide timer.
  void showNextNotification(const ZZAppPushMessage& message, const QImage& icon);
  void backToTop();
  void handleTap();
  // Re-layout after the status bar turned; the flag is not used.
  void willRotateView(bool flag);

  MpNotiViewDelegate* delegate() const { return delegate_; }
  void setDelegate(MpNotiViewDelegate* delegate) { delegate_ = delegate; }  // not owned

  ui::Control* bgControl() const { return bgControl_; }
  ui::ScrollView* scrollv() const { return scrollv_; }
  ui::ImageView* bgLine() const { return bgLine_; }
  ui::ImageView* logoImgV() const { return logoImgV_; }
  ui::Label* titleLabel() const { return titleLabel_; }
  ui::Label* detailLabel() const { return detailLabel_; }
  ui::Label* nowLabel() const { return nowLabel_; }  // null until shown
  const ZZAppPushMessage& message() const { return message_; }
  QSizeF textSizeTemp() const { return textSizeTemp_; }

 private:
  void scrollViewDidScroll(ui::ScrollView* scrollView) override;
  void stopTimer();

  MpNotiViewDelegate* delegate_ = nullptr;
  ui::Control* bgControl_ = nullptr;
  ui::ScrollView* scrollv_ = nullptr;
  ui::ImageView* bgLine_ = nullptr;
  ui::ImageView* logoImgV_ = nullptr;
  ui::Label* titleLabel_ = nullptr;
  ui::Label* detailLabel_ = nullptr;
  QPointer<ui::Label> nowLabel_;
  ZZAppPushMessage message_;
  QSizeF textSizeTemp_;
  std::optional<platform::DelayedPerform::Id> timer_;
};
