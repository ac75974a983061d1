#include "LunchAdAnswer.h"

#include "platform/Json.h"

namespace lunchad {
namespace {

constexpr qint64 kNoAdCode = -10000;

}  // namespace

LunchAdAnswer LunchAdAnswer::read(const QByteArray& body) {
  std::optional<nlohmann::json> parsed = platform::json::parse(body);
  if (!parsed) return {};
  if (parsed->is_array()) {
    if (parsed->empty()) return {Kind::EmptyList, nlohmann::json::array(), 0};
    const size_t leftOut = parsed->size() > kMostAds ? parsed->size() - kMostAds : 0;
    if (leftOut > 0) parsed->erase(parsed->begin() + kMostAds, parsed->end());
    return {Kind::Ads, std::move(*parsed), leftOut};
  }
  // Only scalars have an integer value; an object is a malformed answer whatever it holds.
  if (!parsed->is_object() && platform::json::integerValue(*parsed) == kNoAdCode)
    return {Kind::NoAd, nlohmann::json::array(), 0};
  return {};
}

}  // namespace lunchad
