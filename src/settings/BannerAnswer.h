#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <variant>

// The ad network's answer to a banner request (GET {AdServiceBase}/banner/ad.json?unit=UNIT):
// {"ReturnCode": 10000, "ImageUrl", "ClickUrl"}, or {"ReturnCode": -10000} when there is no
// ad. Outside input: read here, apart from the banner view, so it can be fuzzed alone.
namespace BannerAnswer {

struct Ad {
  QUrl imageUrl;  // resolved against the request's address; always http or https with a host
  QUrl clickUrl;  // empty when the ad has no usable link (only http and https are followed)
};

// The ad the body offers for the request sent to `requestUrl`, or the short error text the
// banner reports: "unreadable answer", "no ad to show" or "the ad has no image".
std::variant<Ad, QString> read(const QByteArray& body, const QUrl& requestUrl);

}  // namespace BannerAnswer
