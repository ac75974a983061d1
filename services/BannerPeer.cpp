#include "OutsidePeers.h"
#include "ResultCodes.h"

namespace services {
namespace {

using nlohmann::json;

// {"ReturnCode": 10000, "ImageUrl", "ClickUrl"} while the scenario has a banner.
Answer bannerAd(ServiceState& state, Exchange& exchange) {
  const auto found = exchange.query.find("unit");
  const QString unit = found == exchange.query.end() ? QString() : QString::fromStdString(found->second);
  exchange.parameters = {{"unit", unit.toStdString()}};
  if (unit.isEmpty()) return jsonAnswer({{"ReturnCode", codes::BadRequest}}, 400);
  return state.read([&](const ServiceData& d) {
    if (unit != d.bannerUnitId) return jsonAnswer({{"ReturnCode", codes::UnknownApplication}}, 403);
    if (!d.bannerAvailable) return jsonAnswer({{"ReturnCode", codes::NoData}});
    return jsonAnswer({{"ReturnCode", codes::Success},
                       {"ImageUrl", (exchange.base + QStringLiteral("/images/banner.png")).toStdString()},
                       {"ClickUrl", d.bannerLink.toStdString()}});
  });
}

}  // namespace

void addBannerRoutes(Router& router, ServiceState& state) {
  router.add("GET", "/banner/ad\\.json", "bannerAd", [&state](Exchange& e) { return bannerAd(state, e); });
}

}  // namespace services
