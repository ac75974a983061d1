#pragma once

#include <QImage>
#include <QPointer>
#include <QUrl>

#include "platform/ui/Control.h"

class BannerAdViewDelegate;

namespace ui {
class ViewController;
}

// The banner ad view of the mobile-ads network: a 320 x 50 strip that loads an ad for its
// ad unit from the network (the ad service), shows its picture, and opens the ad's link
// when tapped. The view does not show or hide itself: its delegate learns that an ad
// arrived or that none came. REQUIRES: main thread.
class BannerAdView : public ui::Control {
  Q_OBJECT

 public:
  static constexpr double kWidth = 320;
  static constexpr double kHeight = 50;

  explicit BannerAdView(const QRectF& frame = QRectF(0, 0, kWidth, kHeight));

  QString adUnitID() const { return adUnitID_; }
  void setAdUnitID(const QString& adUnitID) { adUnitID_ = adUnitID; }
  // The screen the ad belongs to; an ad is followed only while that screen is shown.
  ui::ViewController* rootViewController() const { return rootViewController_; }
  void setRootViewController(ui::ViewController* controller) { rootViewController_ = controller; }
  BannerAdViewDelegate* delegate() const { return delegate_; }
  void setDelegate(BannerAdViewDelegate* delegate) { delegate_ = delegate; }  // not owned

  // Asks the network for an ad with a default request (no targeting) on a background
  // queue; the answer reaches the delegate. A request while one is under way is dropped.
  void loadRequest();
  bool isLoading() const { return loading_; }
  QImage adImage() const { return image_; }
  QUrl clickUrl() const { return clickUrl_; }

 protected:
  void draw(QPainter& painter, const QRectF& rect) override;

 private:
  void adTapped();

  QString adUnitID_;
  QPointer<ui::ViewController> rootViewController_;
  BannerAdViewDelegate* delegate_ = nullptr;
  bool loading_ = false;
  QImage image_;
  QUrl clickUrl_;
};
