#pragma once

#include <nlohmann/json.hpp>

// One page of the record service's answer to a missed-call download. Shared by the records
// screen and the fuzz target of the service answers, so both read a page by the same rule.
namespace MissedCallPage {

// Whether the page's "ReturnCode" reads (as a number or numeral text) as the success code.
bool isSuccess(const nlohmann::json& page);

// The page's "MissedcallsInfo" array; an empty array when it has none.
nlohmann::json items(const nlohmann::json& page);

}  // namespace MissedCallPage
