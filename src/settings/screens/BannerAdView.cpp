#include "BannerAdView.h"

#include <QPainter>

#include "BannerAdFetch.h"
#include "BannerAdViewDelegate.h"
#include "platform/env/Dispatch.h"
#include "platform/env/Log.h"
#include "platform/handoff/UrlOpener.h"
#include "platform/ui/ViewController.h"

BannerAdView::BannerAdView(const QRectF& frame) : ui::Control(frame) {
  setBackgroundColor(Qt::transparent);
  addAction(Event::TouchUpInside, [this](ui::Control*) { adTapped(); });
}

void BannerAdView::loadRequest() {
  if (loading_) return;
  loading_ = true;
  const QString url = BannerAdFetch::requestUrl(adUnitID_);
  const QSizeF strip = bounds().size();
  QPointer<BannerAdView> self(this);
  platform::Dispatch::globalAsync([self, url, strip] {
    std::variant<BannerAdFetch::Ad, QString> result = BannerAdFetch::fetch(url, strip);
    platform::Dispatch::mainAsync([self, result = std::move(result)] {
      if (!self) return;
      self->loading_ = false;
      if (const auto* error = std::get_if<QString>(&result)) {
        platform::log(QStringLiteral("BannerAdView: no ad (%1)").arg(*error));
        if (self->delegate_) self->delegate_->adViewDidFailToReceiveAd(self, *error);
        return;
      }
      const auto& ad = std::get<BannerAdFetch::Ad>(result);
      self->image_ = ad.image;
      self->clickUrl_ = ad.clickUrl;
      self->update();
      if (self->delegate_) self->delegate_->adViewDidReceiveAd(self);
    });
  });
}

void BannerAdView::draw(QPainter& painter, const QRectF& rect) {
  if (image_.isNull()) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect, image_);
}

void BannerAdView::adTapped() {
  if (clickUrl_.isEmpty() || !rootViewController_ || !rootViewController_->isAppearing()) return;
  platform::UrlOpener::openURL(clickUrl_);
}
