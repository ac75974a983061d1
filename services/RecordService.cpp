#include <QDateTime>
#include <algorithm>

#include "MakerParameters.h"
#include "MakerServices.h"
#include "ResultCodes.h"
#include "ServiceTime.h"
#include "account/PhoneNumber.h"
#include "platform/env/Environment.h"

namespace services {
namespace {

using nlohmann::json;

Answer refusal(int code) { return jsonAnswer({{"ReturnCode", code}}); }

Answer registerPhoneNum(ServiceState& state, Exchange& exchange) {
  const auto p = readMakerParameters(exchange, {"appid", "version", "appleAdId", "deviceToken", "PhoneNum"},
                                     {"deviceToken", "PhoneNum"});
  if (!p) return codeAnswer(codes::BadRequest);
  if (p->value("appid") != state.appId()) return codeAnswer(codes::UnknownApplication);
  const QString number = p->value("PhoneNum");
  if (!PhoneNumber::isMobileNumber(number)) return codeAnswer(codes::NotMobileNumber);
  Registration registration{number, p->value("deviceToken"), p->value("appleAdId"), p->value("version"),
                            platform::Environment::current().now()};
  state.change([&](ServiceData& d) {
    // One entry per number: the latest registration (a new device token replaces the old).
    std::erase_if(d.registrations, [&](const Registration& r) { return r.number == number; });
    d.registrations.push_back(std::move(registration));
  });
  return codeAnswer(codes::Success);
}

// A number without any call gets the bare -10000 (the app shows "暂无数据" on page 1); a
// page past the last call gets success with an empty list, so paging on ends quietly.
Answer missedCallsPage(ServiceState& state, Exchange& exchange) {
  const auto p = readMakerParameters(exchange, {"key", "clientId", "version"}, {"key"});
  if (!p) return refusal(codes::BadRequest);
  const int page = std::stoi(exchange.captures.at(0));
  const int size = std::stoi(exchange.captures.at(1));
  if (page < 1 || size < 1 || size > 100) return refusal(codes::BadRequest);
  if (p->value("clientId") != state.appId()) return refusal(codes::UnknownApplication);
  const QString user = p->value("key");
  if (!PhoneNumber::isMobileNumber(user)) return refusal(codes::NotMobileNumber);

  std::optional<json> items = state.read([&](const ServiceData& d) -> std::optional<json> {
    const auto found = d.missedCalls.find(user);
    if (found == d.missedCalls.end() || found->second.empty()) return std::nullopt;
    const auto& calls = found->second;
    json list = json::array();
    const size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(size);
    for (size_t i = first; i < calls.size() && i < first + static_cast<size_t>(size); ++i)
      list.push_back({{"MainCall", calls[i].caller.toStdString()},
                      {"CallTime", service_time::callTimeText(calls[i].time).toStdString()}});
    return list;
  });
  if (!items) return codeAnswer(codes::NoData);
  return jsonAnswer({{"ReturnCode", codes::Success}, {"MissedcallsInfo", *items}});
}

Answer downloadLink(ServiceState& state, Exchange& exchange) {
  const auto p = readMakerParameters(exchange, {"clientid", "link", "idfa", "mac"});
  if (!p || p->value("link").isEmpty()) return codeAnswer(codes::BadRequest);
  if (p->value("clientid") != state.appId()) return codeAnswer(codes::UnknownApplication);
  return codeAnswer(codes::Success);
}

}  // namespace

void addRecordServiceRoutes(Router& router, ServiceState& state) {
  router.add("GET", "/missedcalls/RegisterPhoneNum\\.html", "registerPhoneNum",
             [&state](Exchange& e) { return registerPhoneNum(state, e); });
  router.add("GET", "/missedcalls/([0-9]{1,6})-([0-9]{1,3})\\.html", "missedCallsPage",
             [&state](Exchange& e) { return missedCallsPage(state, e); });
  router.add("GET", "/download/link\\.html", "downloadLink", [&state](Exchange& e) { return downloadLink(state, e); });
}

}  // namespace services
