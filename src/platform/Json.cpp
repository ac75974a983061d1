#include "Json.h"

#include <cmath>
#include <limits>

namespace platform::json {
namespace {

qsizetype skipSpaces(const QString& text, qsizetype i) {
  while (i < text.size() && text.at(i).isSpace()) ++i;
  return i;
}

}  // namespace

std::optional<nlohmann::json> parse(const QByteArray& body) {
  // nlohmann's lexer takes a NUL byte for the end of input; JSON text never holds one.
  if (body.contains('\0')) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

qint64 integerValue(const QString& text) {
  constexpr qint64 max = std::numeric_limits<qint64>::max();
  constexpr qint64 min = std::numeric_limits<qint64>::min();
  qsizetype i = skipSpaces(text, 0);
  bool negative = false;
  if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) negative = text.at(i++) == u'-';
  qint64 result = 0;
  for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
    const int digit = text.at(i).unicode() - u'0';
    if (!negative) {
      if (result > (max - digit) / 10) return max;
      result = result * 10 + digit;
    } else {
      if (result < (min + digit) / 10) return min;
      result = result * 10 - digit;
    }
  }
  return result;
}

qint64 integerValue(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                 : static_cast<qint64>(u);
    }
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    const double d = std::trunc(value.get<double>());
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(d);
  }
  if (value.is_string()) return integerValue(QString::fromStdString(value.get<std::string>()));
  return 0;
}

bool boolValue(const QString& text) {
  qsizetype i = skipSpaces(text, 0);
  if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
  while (i < text.size() && text.at(i) == u'0') ++i;
  if (i >= text.size()) return false;
  const QChar c = text.at(i);
  return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

bool boolValue(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return value.is_number_unsigned() ? value.get<std::uint64_t>() != 0 : value.get<std::int64_t>() != 0;
  if (value.is_number_float()) return value.get<double>() != 0.0;
  if (value.is_string()) return boolValue(QString::fromStdString(value.get<std::string>()));
  return false;
}

std::optional<QString> stringValue(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return QString::fromStdString(value.get<std::string>());
}

}  // namespace platform::json
