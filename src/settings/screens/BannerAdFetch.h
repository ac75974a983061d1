#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <variant>

// One banner advertisement from the ad network (the ad service's banner peer):
// GET {AdServiceBase}/banner/ad.json?unit=UNIT answers {"ReturnCode": 10000, "ImageUrl",
// "ClickUrl"} ({"ReturnCode": -10000} when there is no ad), then the image is fetched.
namespace BannerAdFetch {

struct Ad {
  QImage image;   // device pixel ratio 2: the network sends the strip at double resolution; no larger than the strip
  QUrl clickUrl;  // empty when the ad has no usable link (only http and https are followed)
};

// The request URL for an ad unit; reads the service address, so call it on the main thread.
QString requestUrl(const QString& adUnitId);

// Blocking; call off the main thread. An error is a short text for the delegate and the log.
// The image is decoded for a strip of `strip` points: no larger than it takes to cover it,
// and not at all when it is far larger (ui::PictureReader).
std::variant<Ad, QString> fetch(const QString& requestUrl, const QSizeF& strip);

}  // namespace BannerAdFetch
