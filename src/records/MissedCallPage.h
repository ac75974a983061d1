#pragma once

#include <QByteArray>
#include <nlohmann/json.hpp>
#include <optional>

// One page of the record service's answer to a missed-call download. Shared by the records
// screen and the fuzz target of the service answers, so both read a page by the same rule.
namespace MissedCallPage {

// The page parsed (platform::json::parse) with each item's "MainCall" read as text: a
// caller sent as a number keeps its digits instead of reading as withheld.
std::optional<nlohmann::json> read(const QByteArray& body);

// Whether the page's "ReturnCode" reads (as a number or numeral text) as the success code.
bool isSuccess(const nlohmann::json& page);

// The page's "MissedcallsInfo" array; an empty array when it has none.
nlohmann::json items(const nlohmann::json& page);

}  // namespace MissedCallPage
