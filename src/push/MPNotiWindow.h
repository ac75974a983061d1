#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVariantList>

#include "MPNotiView.h"
#include "ZZAppPushMessage.h"
#include "platform/ui/Window.h"

namespace ui {
class ImageView;
}

namespace platform {
struct Notification;
}

// The banner's strip: (0, 0, W, 64), W the main screen's width, or its height while the
// status bar is in a landscape orientation. REQUIRES: main thread.
QRectF notificationRect();

// Posted when a banner goes; the banner's window hides itself.
inline const QString kHideWindowOfNotiTopNotification = QStringLiteral("hideWindowOfNotiTop");

// The window of the top banner, one level above the status bar, along the status bar's
// edge of the screen in every orientation. It hides itself once its banner has gone and
// stays allocated, hidden, with its last banner.
//
// Its banner view's delegate it is not: the view already follows a small drag itself, so
// moving the window as well would pull the banner twice as far as the finger went.
//
// The kit cannot turn widgets. In a turned orientation the window takes the strip's frame
// along the edge and keeps the turn as transform(); the banner view keeps its place in
// the unturned strip, and what the window shows is a turned picture of that strip, taken
// whenever the window is placed or shown. A tap on the picture is a tap on the banner;
// drags do not reach a turned banner. REQUIRES: main thread.
class MPNotiWindow : public ui::Window, public MpNotiViewDelegate {
  Q_OBJECT

 public:
  explicit MPNotiWindow(const QRectF& frame);
  ~MPNotiWindow() override;

  // A banner without icon.
  void shoWithPushMessage(const ZZAppPushMessage& message);
  // [0] the icon (a QImage; anything else: no icon), [1] the ZZAppPushMessage; an array of
  // fewer than two elements, or without a message at [1], shows nothing.
  void showithArray(const QVariantList& array);
  // Takes the banner off, hides the window and stops listening for "hideWindowOfNotiTop".
  void hideSelfWindow();
  MPNotiView* mpNotiV() const { return mpNotiV_; }

  // The status bar is about to turn.
  void willRotateScreen(const platform::Notification& notification);
  // Places the window for the status bar's orientation and lays the banner out again.
  void rotateStatusBarWithFrame(const QRectF& frame);
  // The same between a fade out and a fade in, each over the orientation-animation time.
  void rotateStatusBarAnimatedWithFrame(const QRectF& frame);
  // Moves the window by `y` towards the edge it lies along.
  void mpNotiViewScrollToY(double y) override;

  // The turn the window's content would be drawn with on the handset.
  QTransform transform() const { return transform_; }

 private:
  void show(const ZZAppPushMessage& message, const QImage& icon);
  void observeHide();
  void updateTurnedPicture();

  ui::ImageView* turnedPicture_ = nullptr;

  QPointer<MPNotiView> mpNotiV_;
  QTransform transform_;
  // Where rotateStatusBarWithFrame put the window; drags move it from here.
  QRectF placedFrame_;
};
