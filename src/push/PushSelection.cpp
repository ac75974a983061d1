#include "PushSelection.h"

#include <QLocale>
#include <cmath>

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

// One object of the answer with its pointer, so that its numbers can be read exactly.
struct Element {
  const json& object;
  std::string pointer;
};

std::optional<QString> textIn(const Element& x, const char* key, const AnswerNumbers& numbers) {
  const json* value = member(x.object, key);
  if (!value) return std::nullopt;
  if (value->is_string()) return QString::fromStdString(value->get<std::string>());
  if (value->is_number_unsigned()) return QString::number(value->get<json::number_unsigned_t>());
  if (value->is_number_integer()) return QString::number(value->get<json::number_integer_t>());
  if (value->is_number_float()) {
    if (std::optional<QString> digits = numbers.integerText(AnswerNumbers::member(x.pointer, key))) return digits;
    const double number = value->get<double>();
    if (number == std::trunc(number) && std::abs(number) < 1e15) return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'f', QLocale::FloatingPointShortest);
  }
  return std::nullopt;
}

// The object `x` selected under the main message's id.
ZZAppPushMessage selectUnder(const QString& id, const Element& x, const AnswerNumbers& numbers) {
  const auto text = [&](const char* key) { return textIn(x, key, numbers).value_or(QString()); };
  ZZAppPushMessage message;
  message.msgID = id;
  message.appID = text("AppId");
  message.msg = text("Msg");
  message.msgUrl = text("MsgUrl");
  message.title = text("Title");
  message.buttonText = text("ButtonText");
  message.appLogo = text("AppLogo");
  message.jailBreak = integerOf(x.object, "JailBreak");
  return message;
}

}  // namespace

std::optional<ZZAppPushMessage> PushSelection::select(const json& answer) const {
  const json* mainEntries = arrayMember(answer, "Main");
  const json* supply = arrayMember(answer, "Supply");
  if (!mainEntries || mainEntries->empty()) return std::nullopt;

  // Only the first entry of this version counts.
  const json* messages = nullptr;
  std::string messagesPointer;
  for (std::size_t i = 0; i < mainEntries->size() && !messages; ++i) {
    const json& entry = (*mainEntries)[i];
    if (!entry.is_object()) continue;
    const json* entryVersion = member(entry, "Version");
    if (!entryVersion || !entryVersion->is_string() || entryVersion->get<std::string>() != version) continue;
    messages = arrayMember(entry, "Msg");
    if (!messages) return std::nullopt;
    messagesPointer = AnswerNumbers::member(AnswerNumbers::element("/Main", i), "Msg");
  }
  if (!messages) return std::nullopt;

  Ledger ledger(readLedger);
  // The first substitute left: its index in "Supply", or nothing when none is left.
  std::optional<std::optional<std::size_t>> substitute;
  const auto findSubstitute = [&]() -> std::optional<std::size_t> {
    if (!supply) return std::nullopt;
    for (std::size_t k = 0; k < supply->size() && !stopRequested(); ++k) {
      const Element f{(*supply)[k], AnswerNumbers::element("/Supply", k)};
      if (!f.object.is_object() || !member(f.object, "AppId")) continue;
      if (!eligible(integerOf(f.object, "JailBreak"))) continue;
      if (ledger.knowsApplication(textIn(f, "AppId", numbers).value_or(QString()))) continue;
      return k;
    }
    return std::nullopt;
  };

  for (std::size_t j = 0; j < messages->size(); ++j) {
    if (stopRequested()) return std::nullopt;
    const Element e{(*messages)[j], AnswerNumbers::element(messagesPointer, j)};
    if (!e.object.is_object() || !eligible(integerOf(e.object, "JailBreak"))) continue;
    const std::optional<QString> id = textIn(e, "MsgID", numbers);
    const json* app = member(e.object, "AppId");
    if (id && ledger.knowsMessage(*id)) continue;
    // A message without an id is no message, and ends the selection where it would be taken.
    if (!app || platform::json::integerValue(*app) == 0) {
      if (!id) return std::nullopt;
      return selectUnder(*id, e, numbers);
    }
    if (ledger.knowsApplication(textIn(e, "AppId", numbers).value_or(QString()))) {
      if (!substitute) substitute = findSubstitute();
      if (stopRequested()) return std::nullopt;
      if (!*substitute) continue;
      if (!id) return std::nullopt;
      return selectUnder(*id, Element{(*supply)[**substitute], AnswerNumbers::element("/Supply", **substitute)},
                         numbers);
    }
    if (!id) return std::nullopt;
    return selectUnder(*id, e, numbers);
  }
  return std::nullopt;
}

std::optional<QString> PushSelection::textOf(const json& object, const std::string& pointer, const char* key) const {
  return textIn(Element{object, pointer}, key, numbers);
}
