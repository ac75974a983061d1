#include "LunchAdAnswer.h"

#include "platform/Json.h"

namespace lunchad {
namespace {

constexpr qint64 kNoAdCode = -10000;

}  // namespace

LunchAdAnswer LunchAdAnswer::read(const QByteArray& body) {
  const std::optional<nlohmann::json> parsed = platform::json::parse(body);
  if (!parsed) return {};
  if (parsed->is_array()) {
    if (parsed->empty()) return {Kind::EmptyList, nlohmann::json::array()};
    return {Kind::Ads, *parsed};
  }
  // Only scalars have an integer value; an object is a malformed answer whatever it holds.
  if (!parsed->is_object() && platform::json::integerValue(*parsed) == kNoAdCode)
    return {Kind::NoAd, nlohmann::json::array()};
  return {};
}

}  // namespace lunchad
