#include "MissedCallPage.h"

#include "platform/Json.h"
#include "platform/ServiceAnswer.h"

namespace MissedCallPage {

std::optional<nlohmann::json> read(const QByteArray& body) { return platform::json::parse(body, {"MainCall"}); }

bool isSuccess(const nlohmann::json& page) { return platform::service_answer::isSuccess(page); }

nlohmann::json items(const nlohmann::json& page) {
  const auto found = page.find("MissedcallsInfo");
  return found != page.end() && found->is_array() ? *found : nlohmann::json::array();
}

}  // namespace MissedCallPage
