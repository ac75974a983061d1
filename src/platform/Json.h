#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace platform::json {

// Parses a whole body; a bare number, string or literal at the top level is accepted.
// Returns nothing for text that is not JSON (never throws).
std::optional<nlohmann::json> parse(const QByteArray& body);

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
