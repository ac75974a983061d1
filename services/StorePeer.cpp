#include <QString>

#include "OutsidePeers.h"
#include "ResultCodes.h"

namespace services {
namespace {

using nlohmann::json;

bool isStoreId(const QString& id) {
  if (id.isEmpty() || id.size() > 18) return false;
  for (QChar c : id)
    if (c < u'0' || c > u'9') return false;
  return true;
}

QString iconUrl(const QString& base, const QString& id) {
  return base + QStringLiteral("/images/icon-p") + id + QStringLiteral(".png");
}
QString pageUrl(const QString& base, const QString& id) {
  return base + QStringLiteral("/store/app/id") + id + QStringLiteral("?mt=8");
}

// {"ReturnCode": 10000, "Product": {"id", "name", "seller", "description", "iconUrl",
// "link"}}; -10000 for an id the store does not have; 400 -10002 without a valid id.
Answer lookup(ServiceState& state, Exchange& exchange) {
  const auto found = exchange.query.find("id");
  const QString id = found == exchange.query.end() ? QString() : QString::fromStdString(found->second);
  exchange.parameters = {{"id", id.toStdString()}};
  if (!isStoreId(id)) return jsonAnswer({{"ReturnCode", codes::BadRequest}}, 400);
  return state.read([&](const ServiceData& d) {
    const auto product = d.products.find(id);
    if (product == d.products.end()) return jsonAnswer({{"ReturnCode", codes::NoData}});
    return jsonAnswer({{"ReturnCode", codes::Success},
                       {"Product",
                        {{"id", id.toStdString()},
                         {"name", product->second.name.toStdString()},
                         {"seller", product->second.seller.toStdString()},
                         {"description", product->second.description.toStdString()},
                         {"iconUrl", iconUrl(exchange.base, id).toStdString()},
                         {"link", pageUrl(exchange.base, id).toStdString()}}}});
  });
}

// The product's page for a browser; 404 for an id the store does not have.
Answer productPage(ServiceState& state, Exchange& exchange) {
  const QString id = QString::fromStdString(exchange.captures.at(0));
  exchange.parameters = {{"id", id.toStdString()}};
  return state.read([&](const ServiceData& d) {
    const auto product = d.products.find(id);
    if (product == d.products.end()) return textAnswer("no such application\n", 404);
    const StoreProduct& p = product->second;
    const QString html = QStringLiteral(
                             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>\n"
                             "<img src=\"%2\" width=\"60\" height=\"60\" alt=\"\">\n<h1>%1</h1>\n<p>%3</p>\n<p>%4</p>\n"
                             "</body></html>\n")
                             .arg(p.name.toHtmlEscaped(), iconUrl(exchange.base, id).toHtmlEscaped(),
                                  p.seller.toHtmlEscaped(), p.description.toHtmlEscaped());
    Answer answer = textAnswer(html.toStdString());
    answer.contentType = "text/html; charset=utf-8";
    return answer;
  });
}

}  // namespace

void addStoreRoutes(Router& router, ServiceState& state) {
  router.add("GET", "/store/lookup", "storeLookup", [&state](Exchange& e) { return lookup(state, e); });
  router.add("GET", "/store/app/id([0-9]{1,18})", "storeProductPage",
             [&state](Exchange& e) { return productPage(state, e); });
}

}  // namespace services
