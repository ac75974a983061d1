#pragma once

#include <QString>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace services {

// One request as the handlers see it, and what they leave for the request log.
struct Exchange {
  std::string method;
  std::string path;      // percent-decoded
  std::string rawQuery;  // exactly as sent: the app inserts its values unescaped
  std::string body;
  std::multimap<std::string, std::string> query;  // percent-decoded, for the services' own endpoints
  QString base;                       // "http://host:port" as the client addressed the services; replaces "{base}"
  std::vector<std::string> captures;  // groups of the route's path pattern

  // For the request log: parameters as received, and the unscrambled identifying ones
  // (null where a value does not unscramble).
  std::string endpoint;
  nlohmann::json parameters = nlohmann::json::object();
  nlohmann::json decoded = nlohmann::json::object();
};

struct Answer {
  // How the body goes out: all at once; in pieces of `pieceBytes` spread over `seconds`;
  // or its full length promised and the connection closed after the first half.
  enum class Delivery { Whole, Drip, CutOff };

  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  Delivery delivery = Delivery::Whole;
  size_t pieceBytes = 0;  // Drip only
  double seconds = 0;     // Drip only
};

// JSON text of a value; text that is not UTF-8 is replaced, never thrown about.
std::string dumpJson(const nlohmann::json& value, int indent = -1);

Answer jsonAnswer(const nlohmann::json& value, int status = 200);
Answer textAnswer(std::string text, int status = 200);
// A bare JSON number, as the maker's services answer their result codes.
Answer codeAnswer(int code);

}  // namespace services
