#include "GeneratedImages.h"
#include "MakerParameters.h"
#include "MakerServices.h"
#include "Placeholders.h"
#include "ResultCodes.h"

namespace services {
namespace {

using nlohmann::json;

// No ad, or an application the service does not know: the bare -10000.
Answer adStart(ServiceState& state, Exchange& exchange) {
  const QString appId = QString::fromStdString(exchange.captures.at(0));
  exchange.parameters["appid"] = appId.toStdString();
  json ads = state.read([&](const ServiceData& d) { return d.appId == appId ? d.launchAds : json::array(); });
  if (ads.empty()) return codeAnswer(codes::NoData);
  replaceInStrings(ads, "{base}", exchange.base.toStdString());
  return jsonAnswer(ads);
}

Answer extendActive(ServiceState& state, Exchange& exchange) {
  const auto p = readMakerParameters(exchange, {"appid", "version", "mid", "MacCode", "AppleAdId", "omid"},
                                     {"MacCode", "AppleAdId", "omid"});
  if (!p) return codeAnswer(codes::BadRequest);
  if (p->value("appid") != state.appId()) return codeAnswer(codes::UnknownApplication);
  return codeAnswer(codes::Success);
}

Answer image(const GeneratedImages& images, Exchange& exchange) {
  const QString name = QString::fromStdString(exchange.captures.at(0));
  const std::optional<QByteArray> encoded = images.encoded(name);
  if (!encoded) return textAnswer("not found\n", 404);
  return {200, name.endsWith(QLatin1String(".jpg")) ? "image/jpeg" : "image/png", encoded->toStdString()};
}

}  // namespace

void addAdServiceRoutes(Router& router, ServiceState& state, const GeneratedImages& images) {
  router.add("GET", "/ad/start/([^/]+)\\.html", "adStart", [&state](Exchange& e) { return adStart(state, e); });
  router.add("GET", "/extend/active\\.html", "extendActive", [&state](Exchange& e) { return extendActive(state, e); });
  // A trailing slash names the same image, as many web servers have it.
  router.add("GET", "/images/([^/]+)/?", "image", [&images](Exchange& e) { return image(images, e); });
}

}  // namespace services
