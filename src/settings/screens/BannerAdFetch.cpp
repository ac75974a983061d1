#include "BannerAdFetch.h"

#include <QUrlQuery>

#include "config/ServiceEndpoints.h"
#include "platform/Http.h"
#include "platform/Json.h"

namespace BannerAdFetch {
namespace {

constexpr double kTimeoutSeconds = 10;
constexpr qint64 kSuccess = 10000;

bool isWebUrl(const QUrl& url) {
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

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

std::variant<Ad, QString> fetch(const QString& requestUrl) {
  const platform::HttpResponse answer = platform::Http::get(requestUrl, kTimeoutSeconds);
  if (!answer.ok()) return transportError(answer);
  if (answer.status != 200) return QStringLiteral("ad network answered HTTP %1").arg(answer.status);
  const std::optional<nlohmann::json> body = platform::json::parse(answer.body);
  if (!body || !body->is_object() || !body->contains("ReturnCode")) return QStringLiteral("unreadable answer");
  if (platform::json::integerValue((*body)["ReturnCode"]) != kSuccess) return QStringLiteral("no ad to show");

  const std::optional<QString> imageText = body->contains("ImageUrl") ? platform::json::stringValue((*body)["ImageUrl"]) : std::nullopt;
  const QUrl imageUrl = QUrl(requestUrl).resolved(QUrl(imageText.value_or(QString())));
  if (!imageText || !isWebUrl(imageUrl)) return QStringLiteral("the ad has no image");

  const platform::HttpResponse picture = platform::Http::get(imageUrl.toString(QUrl::FullyEncoded), kTimeoutSeconds);
  if (!picture.ok()) return transportError(picture);
  Ad ad;
  if (picture.status != 200 || !ad.image.loadFromData(picture.body)) return QStringLiteral("the ad image is unusable");
  ad.image.setDevicePixelRatio(2);

  const std::optional<QString> clickText = body->contains("ClickUrl") ? platform::json::stringValue((*body)["ClickUrl"]) : std::nullopt;
  const QUrl clickUrl(clickText.value_or(QString()));
  if (isWebUrl(clickUrl)) ad.clickUrl = clickUrl;
  return ad;
}

}  // namespace BannerAdFetch
