#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace platform::json {

// The deepest nesting of arrays and objects a body may have. No answer of the maker's
// services nests more than four levels; a peer's body nested deeper is refused before it is
// built, since building, copying and printing a value go level by level.
inline constexpr int kDeepestNesting = 64;

// Parses a whole body; a bare number, string or literal at the top level is accepted.
// Returns nothing for text that is not JSON, and for a body nested past kDeepestNesting
// (never throws). The number values of members named in `numbersAsText`, at any depth, are
// read as texts, so an id or a phone number sent as a number keeps every digit: the exact
// value in plain decimal digits, past 64 bits too, however it was written ("1.38e10" is
// "13800000000", "1e-2" is "0.01", "138.50" is "138.5"); a number whose plain form would run
// past 64 digits as it was written ("1e64"), so a short exponent cannot grow into a long text.
std::optional<nlohmann::json> parse(const QByteArray& body, std::initializer_list<std::string_view> numbersAsText = {});

// The handset platform's value rules, used wherever a value is read "as an integer" or
// "as a boolean" whatever its JSON kind:
// integer value: a number with its fraction dropped; text read as its leading integer
// after spaces and an optional sign (no digits: 0; out of range: clamped); true = 1.
qint64 integerValue(const nlohmann::json& value);
qint64 integerValue(const QString& text);
// boolean value: true, a non-zero number, or text that after spaces, an optional sign
// and leading zeros starts with Y, y, T, t or a digit 1-9.
bool boolValue(const nlohmann::json& value);
bool boolValue(const QString& text);

// Text of a JSON string; nothing for any other kind.
std::optional<QString> stringValue(const nlohmann::json& value);

}  // namespace platform::json
