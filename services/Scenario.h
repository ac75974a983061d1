#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

#include "ServiceData.h"

// Scenario files: the JSON form in which the services' starting state is written down
// (format in services/README.md). Times may be given relative to the moment of loading,
// so a scenario stays "fresh" whenever it is loaded.
namespace services::scenario {

// The state of no scenario: the build's application id and keys, nothing else.
ServiceData empty();

// Nothing, with a message naming the offending member, for anything that is not a valid scenario.
std::optional<ServiceData> parse(const QByteArray& json, const QDateTime& now, QString* error);

// One entry of "missedCalls": the number it is for, and the call.
std::optional<std::pair<QString, MissedCall>> parseMissedCall(const nlohmann::json& call, const QDateTime& now,
                                                              QString* error);
// One entry of "feedbackReplies" (its id is the caller's to give).
std::optional<FeedbackEntry> parseFeedbackReply(const nlohmann::json& reply, const QDateTime& now, QString* error);

// "launchAds" (any array) and "messages" (an object or a sentinel number), "{version}" replaced.
std::optional<nlohmann::json> parseLaunchAds(const nlohmann::json& ads, QString* error);
std::optional<nlohmann::json> parseMessages(const nlohmann::json& messages, QString* error);
// The "products" member of a scenario, by id.
std::optional<std::map<QString, StoreProduct>> parseProducts(const nlohmann::json& products, QString* error);

// The text of a built-in scenario ("demo") or of a scenario file.
std::optional<QByteArray> read(const QString& nameOrPath, QString* error);

}  // namespace services::scenario
