#include "BannerAnswer.h"

#include "maker/ServiceAnswer.h"
#include "platform/net/Json.h"

namespace BannerAnswer {
namespace {

std::optional<QString> member(const nlohmann::json& answer, const char* name) {
  const auto found = answer.find(name);
  return found == answer.end() ? std::nullopt : platform::json::stringValue(*found);
}

// Whether the banner may fetch or open the address: http or https, with a host.
bool isWebUrl(const QUrl& url) {
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

}  // namespace

std::variant<Ad, QString> read(const QByteArray& body, const QUrl& requestUrl) {
  const std::optional<nlohmann::json> answer = platform::json::parse(body);
  const std::optional<qint64> code = answer ? platform::service_answer::returnCode(*answer) : std::nullopt;
  if (!code) return QStringLiteral("unreadable answer");
  if (*code != platform::service_answer::kSuccessCode) return QStringLiteral("no ad to show");

  const std::optional<QString> imageText = member(*answer, "ImageUrl");
  Ad ad;
  ad.imageUrl = requestUrl.resolved(QUrl(imageText.value_or(QString())));
  if (!imageText || !isWebUrl(ad.imageUrl)) return QStringLiteral("the ad has no image");
  const QUrl clickUrl(member(*answer, "ClickUrl").value_or(QString()));
  if (isWebUrl(clickUrl)) ad.clickUrl = clickUrl;
  return ad;
}

}  // namespace BannerAnswer
