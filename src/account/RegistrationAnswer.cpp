#include "RegistrationAnswer.h"

#include "platform/net/Json.h"

namespace RegistrationAnswer {
namespace {

constexpr qint64 kRegistered = 10000;
constexpr qint64 kAlreadyRegistered = -10000;

}  // namespace

bool isRegistered(const QByteArray& body) {
  const std::optional<nlohmann::json> answer = platform::json::parse(body);
  if (!answer || !(answer->is_number() || answer->is_string())) return false;
  const qint64 code = platform::json::integerValue(*answer);
  return code == kRegistered || code == kAlreadyRegistered;
}

}  // namespace RegistrationAnswer
