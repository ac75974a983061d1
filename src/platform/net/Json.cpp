#include "platform/net/Json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

namespace platform::json {
namespace {

qsizetype skipSpaces(const QString& text, qsizetype i) {
  while (i < text.size() && text.at(i).isSpace()) ++i;
  return i;
}

using Json = nlohmann::json;

// A number whose plain decimal form would have more digits than this is kept as sent, so
// that a short exponent cannot grow into a long text.
constexpr long long kLongestPlainNumber = 64;

// The text of a number as the lexer read it (a valid JSON number): see parse().
std::string numberText(const std::string& lexeme) {
  std::size_t i = 0;
  const bool negative = lexeme[i] == '-';
  if (negative) ++i;
  std::string digits;
  long long exponent = 0;  // the value is digits × 10^exponent
  for (; i < lexeme.size() && lexeme[i] >= '0' && lexeme[i] <= '9'; ++i) digits += lexeme[i];
  if (i < lexeme.size() && lexeme[i] == '.')
    for (++i; i < lexeme.size() && lexeme[i] >= '0' && lexeme[i] <= '9'; ++i, --exponent) digits += lexeme[i];
  if (i < lexeme.size() && (lexeme[i] == 'e' || lexeme[i] == 'E')) {
    ++i;
    const bool negativeExponent = lexeme[i] == '-';
    if (lexeme[i] == '-' || lexeme[i] == '+') ++i;
    long long written = 0;
    // Clamped far past the length of any body, so every decision below stays the same and
    // nothing overflows.
    for (; i < lexeme.size(); ++i) written = std::min(written * 10 + (lexeme[i] - '0'), 1'000'000'000'000'000LL);
    exponent += negativeExponent ? -written : written;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return "0";
  const std::size_t significant = digits.find_last_not_of('0') + 1;
  exponent += static_cast<long long>(digits.size() - significant);
  digits.resize(significant);
  const auto length = static_cast<long long>(digits.size());
  // Digits before the decimal point; zero or less for a number below 1 ("0." and zeros).
  const long long whole = length + exponent;
  const long long plainDigits = exponent >= 0 ? whole : whole > 0 ? length : 1 - whole + length;
  if (plainDigits > kLongestPlainNumber) return lexeme;
  std::string text = negative ? "-" : "";
  if (exponent >= 0) return text + digits + std::string(static_cast<std::size_t>(exponent), '0');
  if (whole > 0) return text + digits.insert(static_cast<std::size_t>(whole), 1, '.');
  return text + "0." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
}

// Builds the value as nlohmann's own parser does, but stops at the first array or object
// past kDeepestNesting, before anything deeper is built, and reads the numbers of the
// named members as texts.
class BoundedBuilder {
 public:
  BoundedBuilder(Json& root, std::initializer_list<std::string_view> numbersAsText)
      : dom_(root, false), numbersAsText_(numbersAsText) {}

  bool is_errored() const { return dom_.is_errored(); }

  bool null() { return other() && dom_.null(); }
  bool boolean(bool v) { return other() && dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) {
    return number(v, [&] { return std::to_string(v); });
  }
  bool number_unsigned(Json::number_unsigned_t v) {
    return number(v, [&] { return std::to_string(v); });
  }
  bool number_float(Json::number_float_t v, const std::string& lexeme) {
    return number(v, [&] { return numberText(lexeme); });
  }
  bool string(std::string& v) { return other() && dom_.string(v); }
  bool binary(Json::binary_t& v) { return other() && dom_.binary(v); }
  bool start_object(std::size_t elements) {
    return other() && ++depth_ <= kDeepestNesting && dom_.start_object(elements);
  }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t elements) {
    return other() && ++depth_ <= kDeepestNesting && dom_.start_array(elements);
  }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool key(std::string& name) {
    memberAsText_ = std::find(numbersAsText_.begin(), numbersAsText_.end(), name) != numbersAsText_.end();
    return dom_.key(name);
  }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    return dom_.parse_error(position, token, error);
  }

 private:
  // Whether the value about to be built is a named member's; the next one is not.
  bool namedMember() { return std::exchange(memberAsText_, false); }
  // For a value that is not a number: always true.
  bool other() {
    memberAsText_ = false;
    return true;
  }

  template <typename Number, typename Text>
  bool number(Number v, const Text& text) {
    if (!namedMember()) {
      if constexpr (std::is_same_v<Number, Json::number_float_t>)
        return dom_.number_float(v, {});
      else if constexpr (std::is_same_v<Number, Json::number_unsigned_t>)
        return dom_.number_unsigned(v);
      else
        return dom_.number_integer(v);
    }
    std::string written = text();
    return dom_.string(written);
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  const std::initializer_list<std::string_view> numbersAsText_;
  bool memberAsText_ = false;  // the last key names a member whose number is read as text
  int depth_ = 0;
};

}  // namespace

std::optional<nlohmann::json> parse(const QByteArray& body, std::initializer_list<std::string_view> numbersAsText) {
  // nlohmann's lexer takes a NUL byte for the end of input; JSON text never holds one.
  if (body.contains('\0')) return std::nullopt;
  Json value;
  BoundedBuilder builder(value, numbersAsText);
  if (!Json::sax_parse(body.constData(), body.constData() + body.size(), &builder) || builder.is_errored())
    return std::nullopt;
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
  if (value.is_number_integer())
    return value.is_number_unsigned() ? value.get<std::uint64_t>() != 0 : value.get<std::int64_t>() != 0;
  if (value.is_number_float()) return value.get<double>() != 0.0;
  if (value.is_string()) return boolValue(QString::fromStdString(value.get<std::string>()));
  return false;
}

std::optional<QString> stringValue(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return QString::fromStdString(value.get<std::string>());
}

}  // namespace platform::json
