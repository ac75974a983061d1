#pragma once

#include <nlohmann/json.hpp>
#include <string>

// Stored answers name the services' own address and the app's version by placeholder:
// "{base}" (replaced per request: the address the client used) and "{version}"
// (replaced when a scenario is loaded).
namespace services {

void replaceInStrings(nlohmann::json& value, const std::string& placeholder, const std::string& replacement);

}  // namespace services
