#include "MissedCallPage.h"

#include "platform/Json.h"

namespace MissedCallPage {
namespace {
constexpr qint64 kSuccessCode = 10000;
}

bool isSuccess(const nlohmann::json& page) {
  const auto code = page.find("ReturnCode");
  return code != page.end() && platform::json::integerValue(*code) == kSuccessCode;
}

nlohmann::json items(const nlohmann::json& page) {
  const auto found = page.find("MissedcallsInfo");
  return found != page.end() && found->is_array() ? *found : nlohmann::json::array();
}

}  // namespace MissedCallPage
