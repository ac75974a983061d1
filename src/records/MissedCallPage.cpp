#include "MissedCallPage.h"

#include <QString>
#include <cmath>

#include "maker/ServiceAnswer.h"
#include "platform/net/Json.h"

namespace MissedCallPage {
namespace {

// A bare code instead of a page: a whole number, or a numeral text as the services' other
// answers sometimes carry it; nothing for any other value.
std::optional<qint64> bareCode(const nlohmann::json& answer) {
  if (answer.is_number_integer()) return answer.get<qint64>();
  if (answer.is_number_float()) {
    const double value = answer.get<double>();
    if (std::trunc(value) == value && std::fabs(value) < 1e15) return static_cast<qint64>(value);
    return std::nullopt;
  }
  if (!answer.is_string()) return std::nullopt;
  bool whole = false;
  const qint64 code = QString::fromStdString(answer.get<std::string>()).trimmed().toLongLong(&whole);
  return whole ? std::optional<qint64>(code) : std::nullopt;
}

nlohmann::json itemsOf(const nlohmann::json& page) {
  const auto found = page.find("MissedcallsInfo");
  return found != page.end() && found->is_array() ? *found : nlohmann::json::array();
}

}  // namespace

Answer answerOf(const QByteArray& body) {
  const std::optional<nlohmann::json> parsed = platform::json::parse(body, {"MainCall"});
  Answer answer;
  if (!parsed) return answer;
  if (parsed->is_object()) {
    answer.isObject = true;
    if (platform::service_answer::isSuccess(*parsed)) {
      answer.said = Answer::Said::Calls;
      answer.calls = itemsOf(*parsed);
    } else {
      answer.said = Answer::Said::Refusal;
      answer.code = platform::service_answer::returnCode(*parsed);
    }
    return answer;
  }
  answer.code = bareCode(*parsed);
  if (answer.code == kNoCallsCode)
    answer.said = Answer::Said::NoCalls;
  else if (answer.code)
    answer.said = Answer::Said::Refusal;
  else
    answer.valueType = parsed->type_name();
  return answer;
}

}  // namespace MissedCallPage
