#pragma once

#include <QString>

class BannerAdView;

// What a banner ad view reports; both run on the main thread.
class BannerAdViewDelegate {
 public:
  virtual ~BannerAdViewDelegate() = default;
  virtual void adViewDidReceiveAd(BannerAdView*) {}
  virtual void adViewDidFailToReceiveAd(BannerAdView*, const QString& /*error*/) {}
};
