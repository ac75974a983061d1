#include "Exchange.h"

namespace services {

std::string dumpJson(const nlohmann::json& value, int indent) {
  return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

Answer jsonAnswer(const nlohmann::json& value, int status) {
  return {status, "application/json; charset=utf-8", dumpJson(value)};
}

Answer textAnswer(std::string text, int status) { return {status, "text/plain; charset=utf-8", std::move(text)}; }

Answer codeAnswer(int code) { return jsonAnswer(code); }

}  // namespace services
