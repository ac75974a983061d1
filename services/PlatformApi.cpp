#include "MakerParameters.h"
#include "MakerServices.h"
#include "Placeholders.h"
#include "ResultCodes.h"

namespace services {
namespace {

using nlohmann::json;

// -10000 is the one error answer the switch's caller knows.
Answer configParam(ServiceState& state, Exchange& exchange) {
  const auto p = readMakerParameters(exchange, {"appid", "version", "mid"});
  if (!p || p->value("appid") != state.appId()) return codeAnswer(codes::NoData);
  const bool open = state.read([&](const ServiceData& d) {
    const auto found = d.switchByVersion.find(p->value("version"));
    return found != d.switchByVersion.end() && found->second;
  });
  return jsonAnswer({{"isOpen", open ? 1 : 0}});
}

// Accepted is exactly the text "10000"; anything else leaves the id pending in the app.
Answer hitAndDownLoad(ServiceState& state, Exchange& exchange) {
  const auto p =
      readMakerParameters(exchange, {"appid", "version", "mid", "omid", "MacCode", "AppleAdId"}, {"omid", "AppleAdId"});
  const QString advertised = QString::fromStdString(exchange.captures.at(0));
  exchange.parameters["advertisedId"] = advertised.toStdString();
  if (!p || advertised.isEmpty()) return codeAnswer(codes::BadRequest);
  for (QChar c : advertised)
    if (!c.isDigit()) return codeAnswer(codes::BadRequest);
  if (p->value("appid") != state.appId()) return codeAnswer(codes::UnknownApplication);
  return codeAnswer(codes::Success);
}

Answer newMessageWithFill(ServiceState& state, Exchange& exchange) {
  const QString appId = QString::fromStdString(exchange.captures.at(0));
  exchange.parameters["appid"] = appId.toStdString();
  json messages = state.read([&](const ServiceData& d) { return d.appId == appId ? d.messages : json(codes::NoData); });
  if (!messages.is_object()) return codeAnswer(static_cast<int>(messages.get<qint64>()));
  replaceInStrings(messages, "{base}", exchange.base.toStdString());
  return jsonAnswer(messages);
}

}  // namespace

void addPlatformApiRoutes(Router& router, ServiceState& state) {
  router.add("GET", "/DynamicCDN/ConfigParam\\.html", "configParam",
             [&state](Exchange& e) { return configParam(state, e); });
  router.add("GET", "/DynamicCDN/HitAndDownLoad/2-1-([^/]*)\\.html", "hitAndDownLoad",
             [&state](Exchange& e) { return hitAndDownLoad(state, e); });
  router.add("GET", "/NewMessageWithFill/([^/]+)\\.html", "newMessageWithFill",
             [&state](Exchange& e) { return newMessageWithFill(state, e); });
}

}  // namespace services
