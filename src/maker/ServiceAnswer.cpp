#include "maker/ServiceAnswer.h"

#include "platform/net/Json.h"

namespace platform::service_answer {

std::optional<qint64> returnCode(const nlohmann::json& answer) {
  if (!answer.is_object()) return std::nullopt;
  const auto code = answer.find("ReturnCode");
  if (code == answer.end()) return std::nullopt;
  return json::integerValue(*code);
}

bool isSuccess(const nlohmann::json& answer) { return returnCode(answer) == kSuccessCode; }

std::optional<nlohmann::json> successfulAnswer(const QByteArray& body) {
  std::optional<nlohmann::json> answer = json::parse(body);
  return answer && isSuccess(*answer) ? answer : std::nullopt;
}

}  // namespace platform::service_answer
