#include "ServiceState.h"

#include <algorithm>

#include "ServiceTime.h"

namespace services {
namespace {

using nlohmann::json;

std::string utf8(const QString& text) { return text.toStdString(); }

}  // namespace

void ServiceState::replace(ServiceData data) {
  std::lock_guard lock(mutex_);
  data_ = std::move(data);
}

void ServiceState::addMissedCall(const QString& user, MissedCall call) {
  std::lock_guard lock(mutex_);
  auto& calls = data_.missedCalls[user];
  // Newest first; a call at the same second as stored ones goes after them.
  const auto at = std::upper_bound(calls.begin(), calls.end(), call.time,
                                   [](const QDateTime& time, const MissedCall& stored) { return time > stored.time; });
  calls.insert(at, std::move(call));
}

json ServiceState::snapshot() const {
  std::lock_guard lock(mutex_);
  json calls = json::array();
  for (const auto& [user, list] : data_.missedCalls)
    for (const MissedCall& call : list)
      calls.push_back(
          {{"user", utf8(user)}, {"caller", utf8(call.caller)}, {"time", utf8(service_time::callTimeText(call.time))}});
  json versions = json::object();
  for (const auto& [version, open] : data_.switchByVersion) versions[utf8(version)] = open;
  json replies = json::array();
  json feedback = json::array();
  for (const FeedbackEntry& entry : data_.feedback) {
    const std::string time = utf8(service_time::callTimeText(entry.time));
    if (entry.fromSupport) replies.push_back({{"user", utf8(entry.user)}, {"text", utf8(entry.text)}, {"time", time}});
    feedback.push_back({{"id", entry.id},
                        {"user", utf8(entry.user)},
                        {"from", entry.fromSupport ? "support" : "user"},
                        {"text", utf8(entry.text)},
                        {"time", time}});
  }
  json scenario = {{"appId", utf8(data_.appId)},
                   {"feedbackAppKey", utf8(data_.feedbackAppKey)},
                   {"bannerUnitId", utf8(data_.bannerUnitId)},
                   {"missedCalls", calls},
                   {"switch", versions},
                   {"launchAds", data_.launchAds},
                   {"messages", data_.messages},
                   {"feedbackReplies", replies}};
  scenario["banner"] = data_.bannerAvailable ? json{{"link", utf8(data_.bannerLink)}} : json(nullptr);
  json products = json::array();
  for (const auto& [id, product] : data_.products)
    products.push_back({{"id", utf8(id)},
                        {"name", utf8(product.name)},
                        {"seller", utf8(product.seller)},
                        {"description", utf8(product.description)}});
  scenario["products"] = products;
  json registrations = json::array();
  for (const Registration& r : data_.registrations)
    registrations.push_back({{"number", utf8(r.number)},
                             {"deviceToken", utf8(r.deviceToken)},
                             {"appleAdId", utf8(r.appleAdId)},
                             {"version", utf8(r.version)},
                             {"time", utf8(service_time::logTimeText(r.time))}});
  return {{"scenario", scenario}, {"registrations", registrations}, {"feedback", feedback}};
}

}  // namespace services
