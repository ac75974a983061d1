#include <cmath>

#include "PushMessage.h"
#include "ZZPushMessage.h"
#include "config/ServiceEndpoints.h"
#include "platform/Json.h"

namespace {

using nlohmann::json;

// A member of an object, or nothing when the object lacks it.
const json* member(const json& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// A member that must be an array; one of another type counts as missing.
const json* arrayMember(const json& object, const char* key) {
  const json* value = member(object, key);
  return value && value->is_array() ? value : nullptr;
}

// Ids and texts of the answer as text: a string as it is, a number in its plain decimal
// form. Any other type counts as missing.
std::optional<QString> textOf(const json* value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return QString::fromStdString(value->get<std::string>());
  if (value->is_number_integer()) return QString::number(platform::json::integerValue(*value));
  if (value->is_number_float()) {
    const double number = value->get<double>();
    if (number == std::trunc(number) && std::abs(number) < 1e15) return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', 17);
  }
  return std::nullopt;
}

QString textOf(const json& object, const char* key) { return textOf(member(object, key)).value_or(QString()); }

// The integer value of a member; a missing one (or one of another type) reads 0.
qint64 integerOf(const json& object, const char* key) {
  const json* value = member(object, key);
  return value ? platform::json::integerValue(*value) : 0;
}

// The object `x` selected under the main message's id.
ZZAppPushMessage selectUnder(const QString& id, const json& x) {
  ZZAppPushMessage message;
  message.msgID = id;
  message.appID = textOf(x, "AppId");
  message.msg = textOf(x, "Msg");
  message.msgUrl = textOf(x, "MsgUrl");
  message.title = textOf(x, "Title");
  message.buttonText = textOf(x, "ButtonText");
  message.appLogo = textOf(x, "AppLogo");
  message.jailBreak = integerOf(x, "JailBreak");
  return message;
}

}  // namespace

bool PushMessage::getPushMessageType(qint64 code) const {
  if (ZZPushMessage::isJailbroken()) return code == 1 || code == 3;
  return code == 0 || code == 2;
}

std::optional<ZZAppPushMessage> PushMessage::msg(const json& answer) {
  const json* mainEntries = arrayMember(answer, "Main");
  const json* supply = arrayMember(answer, "Supply");
  const std::string version = ServiceEndpoints::shortVersion().toStdString();
  if (!mainEntries || mainEntries->empty()) return std::nullopt;

  // Only the first entry of this version counts.
  const json* messages = nullptr;
  for (const json& entry : *mainEntries) {
    if (!entry.is_object()) continue;
    const json* entryVersion = member(entry, "Version");
    if (entryVersion && entryVersion->is_string() && entryVersion->get<std::string>() == version) {
      messages = arrayMember(entry, "Msg");
      if (!messages) return std::nullopt;
      break;
    }
  }
  if (!messages) return std::nullopt;

  // Whether the ledger is usable is asked anew at each use, as a failure may pass.
  const auto ledgerKnows = [this](bool (PushDataManager::*test)(const QString&), const QString& id) {
    return manager_.open() && (manager_.*test)(id);
  };
  for (const json& e : *messages) {
    if (!e.is_object() || !getPushMessageType(integerOf(e, "JailBreak"))) continue;
    const std::optional<QString> id = textOf(member(e, "MsgID"));
    const json* app = member(e, "AppId");
    const QString appText = textOf(app).value_or(QString());
    if (id && ledgerKnows(&PushDataManager::isExistRow, *id)) continue;
    // A message without an id is no message, and ends the selection where it would be taken.
    if (!app || platform::json::integerValue(*app) == 0) {
      if (!id) return std::nullopt;
      return selectUnder(*id, e);
    }
    if (ledgerKnows(&PushDataManager::isExistRowByAppid, appText)) {
      if (!supply) continue;
      for (const json& f : *supply) {
        if (!f.is_object()) continue;
        const json* substituteApp = member(f, "AppId");
        if (!substituteApp) continue;
        if (ledgerKnows(&PushDataManager::isExistRowByAppid, textOf(substituteApp).value_or(QString()))) continue;
        if (!getPushMessageType(integerOf(f, "JailBreak"))) continue;
        if (!id) return std::nullopt;
        return selectUnder(*id, f);
      }
      continue;
    }
    if (!id) return std::nullopt;
    return selectUnder(*id, e);
  }
  return std::nullopt;
}
