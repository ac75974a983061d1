// The record service's answer to a registration, as the registration screen reads it
// (RegistrationAnswer). Properties:
//  - a body is registered only when it is a bare number or text, never an object or array;
//  - white space around a body, which JSON ignores, never changes the reading;
//  - the code the input's first eight bytes spell, sent as a number or as numeral text, is
//    registered exactly when it is 10000 or -10000.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "account/RegistrationAnswer.h"
#include "platform/net/Json.h"

namespace {

void check(bool property) {
  if (!property) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const bool registered = RegistrationAnswer::isRegistered(body);
  if (registered) {
    const std::optional<nlohmann::json> value = platform::json::parse(body);
    check(value && (value->is_number() || value->is_string()));
  }
  check(RegistrationAnswer::isRegistered(" \r\n\t" + body + "\n ") == registered);
  if (platform::json::parse(body)) {
    check(!RegistrationAnswer::isRegistered("{\"ReturnCode\":" + body + "}"));
    check(!RegistrationAnswer::isRegistered("[" + body + "]"));
  }

  if (size >= sizeof(std::int64_t)) {
    std::int64_t code = 0;
    std::memcpy(&code, data, sizeof code);
    const bool expected = code == 10000 || code == -10000;
    const QByteArray numeral = QByteArray::number(static_cast<qint64>(code));
    check(RegistrationAnswer::isRegistered(numeral) == expected);
    check(RegistrationAnswer::isRegistered('"' + numeral + '"') == expected);
  }
  return 0;
}
