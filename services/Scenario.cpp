#include "Scenario.h"

#include <QFile>
#include <algorithm>

#include "BuildSettings.h"
#include "Placeholders.h"
#include "ServiceTime.h"
#include "account/PhoneNumber.h"
#include "config/ServiceEndpoints.h"
#include "platform/net/Json.h"

namespace services::scenario {
namespace {

using nlohmann::json;

// Thrown only inside this file, to unwind a half-read scenario; parse() turns it into its message.
struct Invalid {
  QString message;
};

QString text(const json& value, const char* where) {
  if (!value.is_string()) throw Invalid{QStringLiteral("%1 must be a string").arg(QLatin1String(where))};
  return QString::fromStdString(value.get<std::string>());
}

QString optionalText(const json& object, const char* key, const QString& fallback) {
  const auto it = object.find(key);
  return it == object.end() ? fallback : text(*it, key);
}

// "time" (absolute, UTC+8) or "minutesAgo" (relative to now); `now` when neither is given and that is allowed.
QDateTime momentOf(const json& entry, const QDateTime& now, const char* where, bool required) {
  const bool hasTime = entry.contains("time");
  const bool hasAgo = entry.contains("minutesAgo");
  if (hasTime && hasAgo)
    throw Invalid{QStringLiteral("%1: give \"time\" or \"minutesAgo\", not both").arg(QLatin1String(where))};
  if (hasTime) {
    const auto moment = service_time::parseCallTime(text(entry["time"], "time"));
    if (!moment) throw Invalid{QStringLiteral("%1: \"time\" must read yyyy/MM/dd HH:mm:ss").arg(QLatin1String(where))};
    return *moment;
  }
  if (hasAgo) {
    const json& ago = entry["minutesAgo"];
    if (!ago.is_number() || ago.get<double>() < 0 || ago.get<double>() > 1e8)
      throw Invalid{
          QStringLiteral("%1: \"minutesAgo\" must be a number of minutes, 0 or more").arg(QLatin1String(where))};
    return now.addMSecs(-static_cast<qint64>(ago.get<double>() * 60000.0));
  }
  if (required) throw Invalid{QStringLiteral("%1: \"time\" or \"minutesAgo\" is missing").arg(QLatin1String(where))};
  return now;
}

void requireOnly(const json& object, std::initializer_list<const char*> keys, const char* where) {
  if (!object.is_object()) throw Invalid{QStringLiteral("%1 must be an object").arg(QLatin1String(where))};
  for (const auto& [key, value] : object.items()) {
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
      throw Invalid{QStringLiteral("%1: unknown member \"%2\"").arg(QLatin1String(where), QString::fromStdString(key))};
  }
}

void requireMobileNumber(const QString& user) {
  if (!PhoneNumber::isMobileNumber(user))
    throw Invalid{QStringLiteral("missed call for \"%1\": \"user\" must be a mobile number").arg(user)};
}

std::pair<QString, MissedCall> missedCallOf(const json& call, const QDateTime& now) {
  requireOnly(call, {"user", "caller", "time", "minutesAgo"}, "a missed call");
  if (!call.contains("user") || !call.contains("caller"))
    throw Invalid{QStringLiteral("a missed call needs \"user\" and \"caller\"")};
  return {text(call["user"], "user"), {text(call["caller"], "caller"), momentOf(call, now, "a missed call", true)}};
}

void readMissedCalls(const json& calls, const QDateTime& now, ServiceData& data) {
  if (!calls.is_array()) throw Invalid{QStringLiteral("missedCalls must be an array")};
  for (const json& call : calls) {
    auto [user, missed] = missedCallOf(call, now);
    data.missedCalls[user].push_back(std::move(missed));
  }
  // Once per number: the check logs a line each time it passes.
  for (auto& [user, list] : data.missedCalls) {
    requireMobileNumber(user);
    std::stable_sort(list.begin(), list.end(),
                     [](const MissedCall& a, const MissedCall& b) { return a.time > b.time; });
  }
}

void readSwitch(const json& versions, const QString& currentVersion, ServiceData& data) {
  if (!versions.is_object()) throw Invalid{QStringLiteral("switch must be an object of version: true/false")};
  for (const auto& [version, open] : versions.items()) {
    if (!open.is_boolean())
      throw Invalid{QStringLiteral("switch \"%1\" must be true or false").arg(QString::fromStdString(version))};
    QString key = QString::fromStdString(version);
    key.replace(QLatin1String("{version}"), currentVersion);
    data.switchByVersion[key] = open.get<bool>();
  }
}

FeedbackEntry feedbackReplyOf(const json& reply, const QDateTime& now) {
  requireOnly(reply, {"user", "text", "time", "minutesAgo"}, "a feedback reply");
  const QString body = reply.contains("text") ? text(reply["text"], "text") : QString();
  if (body.isEmpty()) throw Invalid{QStringLiteral("a feedback reply needs a non-empty \"text\"")};
  return {0, optionalText(reply, "user", QString()), true, body, momentOf(reply, now, "a feedback reply", false)};
}

void readFeedbackReplies(const json& replies, const QDateTime& now, ServiceData& data) {
  if (!replies.is_array()) throw Invalid{QStringLiteral("feedbackReplies must be an array")};
  for (const json& reply : replies) {
    FeedbackEntry entry = feedbackReplyOf(reply, now);
    entry.id = data.nextFeedbackId++;
    data.feedback.push_back(std::move(entry));
  }
}

json launchAdsOf(json ads, const QString& version) {
  if (!ads.is_array()) throw Invalid{QStringLiteral("launchAds must be an array (empty: no ad)")};
  replaceInStrings(ads, "{version}", version.toStdString());
  return ads;
}

json messagesOf(json messages, const QString& version) {
  if (!messages.is_object() && !messages.is_number_integer())
    throw Invalid{QStringLiteral("messages must be an object with \"Main\" and \"Supply\", or a sentinel number")};
  replaceInStrings(messages, "{version}", version.toStdString());
  return messages;
}

// Runs one reading step and turns its complaint into `error`.
template <class Step>
auto attempt(Step&& step, QString* error) -> std::optional<decltype(step())> {
  try {
    return step();
  } catch (const Invalid& invalid) {
    if (error) *error = invalid.message;
    return std::nullopt;
  }
}

void readBanner(const json& banner, ServiceData& data) {
  if (banner.is_null()) return;
  requireOnly(banner, {"link"}, "banner");
  data.bannerAvailable = true;
  data.bannerLink = optionalText(banner, "link", QString());
}

std::map<QString, StoreProduct> productsOf(const json& products) {
  if (!products.is_array()) throw Invalid{QStringLiteral("products must be an array")};
  std::map<QString, StoreProduct> byId;
  for (const json& product : products) {
    requireOnly(product, {"id", "name", "seller", "description"}, "a product");
    const QString id = product.contains("id") ? text(product["id"], "id") : QString();
    if (id.isEmpty() || id.size() > 18 ||
        !std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
      throw Invalid{QStringLiteral("a product needs an \"id\" of digits")};
    const QString name = product.contains("name") ? text(product["name"], "name") : QString();
    if (name.isEmpty()) throw Invalid{QStringLiteral("product %1 needs a non-empty \"name\"").arg(id)};
    if (byId.count(id)) throw Invalid{QStringLiteral("product %1 is listed twice").arg(id)};
    byId[id] = {name, optionalText(product, "seller", QString()), optionalText(product, "description", QString())};
  }
  return byId;
}

ServiceData dataOf(const json& root, const QDateTime& now) {
  requireOnly(root,
              {"appId", "feedbackAppKey", "bannerUnitId", "missedCalls", "switch", "launchAds", "messages",
               "feedbackReplies", "banner", "products", "comment"},
              "the scenario");
  const QString version = ServiceEndpoints::shortVersion();
  ServiceData data = empty();
  data.appId = optionalText(root, "appId", data.appId);
  data.feedbackAppKey = optionalText(root, "feedbackAppKey", data.feedbackAppKey);
  data.bannerUnitId = optionalText(root, "bannerUnitId", data.bannerUnitId);
  if (root.contains("missedCalls")) readMissedCalls(root["missedCalls"], now, data);
  if (root.contains("switch")) readSwitch(root["switch"], version, data);
  if (root.contains("launchAds")) data.launchAds = launchAdsOf(root["launchAds"], version);
  if (root.contains("messages")) data.messages = messagesOf(root["messages"], version);
  if (root.contains("feedbackReplies")) readFeedbackReplies(root["feedbackReplies"], now, data);
  if (root.contains("banner")) readBanner(root["banner"], data);
  if (root.contains("products")) data.products = productsOf(root["products"]);
  return data;
}

}  // namespace

ServiceData empty() {
  ServiceData data;
  data.appId = ServiceEndpoints::storeAppId();
  data.feedbackAppKey = QString::fromUtf8(build_settings::AnalyticsAppKey);
  data.bannerUnitId = QString::fromUtf8(build_settings::BannerAdUnitId);
  return data;
}

std::optional<ServiceData> parse(const QByteArray& text, const QDateTime& now, QString* error) {
  const std::optional<json> root = platform::json::parse(text);
  if (!root || !root->is_object()) {
    if (error) *error = QStringLiteral("a scenario is a JSON object");
    return std::nullopt;
  }
  return attempt([&] { return dataOf(*root, now); }, error);
}

std::optional<std::pair<QString, MissedCall>> parseMissedCall(const json& call, const QDateTime& now, QString* error) {
  return attempt(
      [&] {
        auto entry = missedCallOf(call, now);
        requireMobileNumber(entry.first);
        return entry;
      },
      error);
}

std::optional<FeedbackEntry> parseFeedbackReply(const json& reply, const QDateTime& now, QString* error) {
  return attempt([&] { return feedbackReplyOf(reply, now); }, error);
}

std::optional<json> parseLaunchAds(const json& ads, QString* error) {
  return attempt([&] { return launchAdsOf(ads, ServiceEndpoints::shortVersion()); }, error);
}

std::optional<json> parseMessages(const json& messages, QString* error) {
  return attempt([&] { return messagesOf(messages, ServiceEndpoints::shortVersion()); }, error);
}

std::optional<std::map<QString, StoreProduct>> parseProducts(const json& products, QString* error) {
  return attempt([&] { return productsOf(products); }, error);
}

std::optional<QByteArray> read(const QString& nameOrPath, QString* error) {
  const bool builtIn = !nameOrPath.contains(u'/') && !nameOrPath.contains(u'.');
  QFile file(builtIn ? QStringLiteral(":/scenarios/%1.json").arg(nameOrPath) : nameOrPath);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error)
      *error = builtIn ? QStringLiteral("no built-in scenario \"%1\" (built in: demo)").arg(nameOrPath)
                       : QStringLiteral("cannot read %1: %2").arg(nameOrPath, file.errorString());
    return std::nullopt;
  }
  return file.readAll();
}

}  // namespace services::scenario
