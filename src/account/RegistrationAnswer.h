#pragma once

#include <QByteArray>

// The record service's answer to a registration (registerPhoneNum): a bare number, or the
// same number as a JSON text, where 10000 (registered now) and -10000 (registered before)
// both mean the number is registered; anything else is a refusal. Outside input: read here,
// apart from the registration screen, so it can be fuzzed alone.
namespace RegistrationAnswer {

bool isRegistered(const QByteArray& body);

}  // namespace RegistrationAnswer
