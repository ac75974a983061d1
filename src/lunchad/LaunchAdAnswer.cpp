#include "LaunchAdAnswer.h"

#include <algorithm>
#include <cmath>

#include "platform/net/Json.h"

namespace launchad {
namespace {

constexpr qint64 kNoAdCode = -10000;

std::optional<QString> textOf(const nlohmann::json& ad, const char* key) {
  const auto found = ad.find(key);
  return found != ad.end() ? platform::json::stringValue(*found) : std::nullopt;
}

QString appIdText(const nlohmann::json& ad) {
  const auto found = ad.find("AppId");
  if (found == ad.end()) return {};
  const nlohmann::json& id = *found;
  if (id.is_string()) return QString::fromStdString(id.get<std::string>());
  if (id.is_boolean()) return id.get<bool>() ? QStringLiteral("1") : QStringLiteral("0");
  if (id.is_number_float()) {
    const double value = id.get<double>();
    return std::isfinite(value) ? QString::number(value, 'g', 17) : QString();
  }
  if (id.is_null()) return {};
  return QString::fromStdString(id.dump());
}

}  // namespace

LaunchAd LaunchAd::of(const nlohmann::json& element) {
  LaunchAd ad;
  ad.element = element;
  if (!element.is_object()) return ad;
  ad.imgPath = textOf(element, "ImgPath");
  ad.downloadPath = textOf(element, "DownloadPath").value_or(QString());
  ad.appId = appIdText(element);
  return ad;
}

LaunchAdAnswer LaunchAdAnswer::read(const QByteArray& body) {
  const std::optional<nlohmann::json> parsed = platform::json::parse(body);
  if (!parsed) return {};
  if (parsed->is_array()) {
    if (parsed->empty()) return {Kind::EmptyList, {}, 0};
    const size_t kept = std::min(parsed->size(), kMostAds);
    std::vector<LaunchAd> ads;
    ads.reserve(kept);
    for (size_t i = 0; i < kept; ++i) ads.push_back(LaunchAd::of((*parsed)[i]));
    return {Kind::Ads, std::move(ads), parsed->size() - kept};
  }
  // Only scalars have an integer value; an object is a malformed answer whatever it holds.
  if (!parsed->is_object() && platform::json::integerValue(*parsed) == kNoAdCode) return {Kind::NoAd, {}, 0};
  return {};
}

}  // namespace launchad
