#include "BannerAdFetch.h"

#include <QUrlQuery>

#include "config/ServiceEndpoints.h"
#include "platform/env/Http.h"
#include "platform/ui/PictureReader.h"
#include "settings/BannerAnswer.h"

namespace BannerAdFetch {
namespace {

constexpr double kTimeoutSeconds = 10;

QString transportError(const platform::HttpResponse& response) {
  return QStringLiteral("request failed (%1)").arg(response.error);
}

}  // namespace

QString requestUrl(const QString& adUnitId) {
  QUrl url(ServiceEndpoints::adServiceBase() + QStringLiteral("/banner/ad.json"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("unit"), QString::fromLatin1(QUrl::toPercentEncoding(adUnitId)));
  url.setQuery(query);
  return url.toString(QUrl::FullyEncoded);
}

std::variant<Ad, QString> fetch(const QString& requestUrl, const QSizeF& strip) {
  const platform::HttpResponse answer = platform::Http::get(requestUrl, kTimeoutSeconds);
  if (!answer.ok()) return transportError(answer);
  if (answer.status != 200) return QStringLiteral("ad network answered HTTP %1").arg(answer.status);
  const std::variant<BannerAnswer::Ad, QString> read = BannerAnswer::read(answer.body, QUrl(requestUrl));
  if (const QString* error = std::get_if<QString>(&read)) return *error;
  const BannerAnswer::Ad& offered = std::get<BannerAnswer::Ad>(read);

  const platform::HttpResponse picture =
      platform::Http::get(offered.imageUrl.toString(QUrl::FullyEncoded), kTimeoutSeconds);
  if (!picture.ok()) return transportError(picture);
  Ad ad;
  if (picture.status == 200)
    ad.image = ui::PictureReader::fromData(picture.body, strip, ui::PictureReader::Decode::ShrunkToPlace,
                                           QStringLiteral("banner ad"));
  if (ad.image.isNull()) return QStringLiteral("the ad image is unusable");
  ad.image.setDevicePixelRatio(ui::PictureReader::kPixelsPerPoint);
  ad.clickUrl = offered.clickUrl;
  return ad;
}

}  // namespace BannerAdFetch
