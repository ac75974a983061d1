#include "PushSelection.h"

#include "platform/net/Json.h"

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

// The integer value of a member; a missing one (or one of another type) reads 0.
qint64 integerOf(const json& object, const char* key) {
  const json* value = member(object, key);
  return value ? platform::json::integerValue(*value) : 0;
}

// The ledger as the selection consults it, read on the first question.
class Ledger {
 public:
  explicit Ledger(const std::function<std::optional<PushLedgerIds>()>& read) : read_(read) {}
  bool knowsMessage(const QString& id) { return ids() && ids()->msgIds.contains(id); }
  bool knowsApplication(const QString& id) { return ids() && ids()->appIds.contains(id); }

 private:
  const std::optional<PushLedgerIds>& ids() {
    if (read_) {
      ids_ = read_();
      read_ = nullptr;
    }
    return ids_;
  }
  std::function<std::optional<PushLedgerIds>()> read_;
  std::optional<PushLedgerIds> ids_;
};

// The object `x` selected under the main message's id.
ZZAppPushMessage selectUnder(const QString& id, const json& x) {
  const auto text = [&](const char* key) { return PushSelection::textOf(x, key).value_or(QString()); };
  ZZAppPushMessage message;
  message.msgID = id;
  message.appID = text("AppId");
  message.msg = text("Msg");
  message.msgUrl = text("MsgUrl");
  message.title = text("Title");
  message.buttonText = text("ButtonText");
  message.appLogo = text("AppLogo");
  message.jailBreak = integerOf(x, "JailBreak");
  return message;
}

}  // namespace

std::optional<json> PushSelection::parse(const QByteArray& body) {
  return platform::json::parse(body, {"MsgID", "AppId", "Msg", "MsgUrl", "Title", "ButtonText", "AppLogo"});
}

std::optional<ZZAppPushMessage> PushSelection::select(const json& answer) const {
  const json* mainEntries = arrayMember(answer, "Main");
  const json* supply = arrayMember(answer, "Supply");
  if (!mainEntries || mainEntries->empty()) return std::nullopt;

  // Only the first entry of this version counts.
  const json* messages = nullptr;
  for (std::size_t i = 0; i < mainEntries->size() && !messages; ++i) {
    const json& entry = (*mainEntries)[i];
    if (!entry.is_object()) continue;
    const json* entryVersion = member(entry, "Version");
    if (!entryVersion || !entryVersion->is_string() || entryVersion->get<std::string>() != version) continue;
    messages = arrayMember(entry, "Msg");
    if (!messages) return std::nullopt;
  }
  if (!messages) return std::nullopt;

  Ledger ledger(readLedger);
  // The first substitute left: its index in "Supply", or nothing when none is left.
  std::optional<std::optional<std::size_t>> substitute;
  const auto findSubstitute = [&]() -> std::optional<std::size_t> {
    if (!supply) return std::nullopt;
    for (std::size_t k = 0; k < supply->size() && !stopRequested(); ++k) {
      const json& f = (*supply)[k];
      if (!f.is_object() || !member(f, "AppId")) continue;
      if (!eligible(integerOf(f, "JailBreak"))) continue;
      if (ledger.knowsApplication(textOf(f, "AppId").value_or(QString()))) continue;
      return k;
    }
    return std::nullopt;
  };

  for (std::size_t j = 0; j < messages->size(); ++j) {
    if (stopRequested()) return std::nullopt;
    const json& e = (*messages)[j];
    if (!e.is_object() || !eligible(integerOf(e, "JailBreak"))) continue;
    const std::optional<QString> id = textOf(e, "MsgID");
    const json* app = member(e, "AppId");
    if (id && ledger.knowsMessage(*id)) continue;
    // A message without an id is no message, and ends the selection where it would be taken.
    if (!app || platform::json::integerValue(*app) == 0) {
      if (!id) return std::nullopt;
      return selectUnder(*id, e);
    }
    if (ledger.knowsApplication(textOf(e, "AppId").value_or(QString()))) {
      if (!substitute) substitute = findSubstitute();
      if (stopRequested()) return std::nullopt;
      if (!*substitute) continue;
      if (!id) return std::nullopt;
      return selectUnder(*id, (*supply)[**substitute]);
    }
    if (!id) return std::nullopt;
    return selectUnder(*id, e);
  }
  return std::nullopt;
}

std::optional<QString> PushSelection::textOf(const json& object, const char* key) {
  const json* value = member(object, key);
  if (!value) return std::nullopt;
  if (value->is_string()) return QString::fromStdString(value->get<std::string>());
  if (value->is_number_unsigned()) return QString::number(value->get<json::number_unsigned_t>());
  if (value->is_number_integer()) return QString::number(value->get<json::number_integer_t>());
  return std::nullopt;
}
