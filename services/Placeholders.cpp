#include "Placeholders.h"

namespace services {

void replaceInStrings(nlohmann::json& value, const std::string& placeholder, const std::string& replacement) {
  if (value.is_string()) {
    std::string text = value.get<std::string>();
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + replacement.size()))
      text.replace(at, placeholder.size(), replacement);
    value = text;
  } else if (value.is_array() || value.is_object()) {
    for (auto& element : value) replaceInStrings(element, placeholder, replacement);
  }
}

}  // namespace services
