#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <optional>

// The maker's services answer an exchange with a JSON object whose "ReturnCode" says how it
// went ({"ReturnCode": 10000, ...} on success). Every exchange reads that code here, by the
// platform's integer rule, so a code sent as a numeral text ("10000") counts the same
// everywhere.
namespace platform::service_answer {

inline constexpr qint64 kSuccessCode = 10000;

// The "ReturnCode" of an answer, read as an integer (platform::json::integerValue);
// nothing when the answer is not an object or carries no code.
std::optional<qint64> returnCode(const nlohmann::json& answer);

// Whether the answer is an object whose code is the success code.
bool isSuccess(const nlohmann::json& answer);

// The parsed body when it is an object carrying the success code; nothing otherwise.
std::optional<nlohmann::json> successfulAnswer(const QByteArray& body);

}  // namespace platform::service_answer
