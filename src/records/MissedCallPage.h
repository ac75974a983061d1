#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// One page of the record service's answer to a missed-call download, read alike by the
// records list, `nivora-tool sync` and the fuzz target of the service answers. The reading
// says what the page said; each reader decides what that means to its user.
namespace MissedCallPage {

// The bare answer with which the record service says that the number has no calls.
inline constexpr qint64 kNoCallsCode = -10000;

struct Answer {
  enum class Said {
    Calls,      // an object with the success "ReturnCode": its calls, perhaps none
    NoCalls,    // the bare code -10000 (a number or a numeral text)
    Refusal,    // an object with another "ReturnCode" or none, or another bare code
    Malformed,  // not JSON, or a JSON value that is neither an object nor a code
  };
  Said said = Said::Malformed;
  // Whether the answer is a JSON object; the list reads only objects.
  bool isObject = false;
  // Said::Calls: the page's "MissedcallsInfo" array (empty when it has none), each
  // item's "MainCall" read as text, so a caller sent as a number keeps its digits.
  nlohmann::json calls = nlohmann::json::array();
  // Said::NoCalls and Said::Refusal: the code; nothing for an object without a code
  // that reads as an integer.
  std::optional<qint64> code;
  // Said::Malformed: the JSON type of the value ("array", "null", ...); empty when the
  // body is not JSON.
  std::string valueType;
};

Answer answerOf(const QByteArray& body);

}  // namespace MissedCallPage
