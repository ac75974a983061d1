// The push library's message list as the fetch reads it: the exact texts of its numbers
// (AnswerNumbers) and the selection (PushSelection). The first byte sets the device and
// the ledger, the rest is the body:
//   bit 0     the device is jailbroken
//   bit 1     the ledger can be used
//   bits 2-7  k: the ledger knows the message ids and the application ids "1" to "k"
// Never a crash, and time linear in the body. The selection picks what a literal reading
// of the rules picks (each main message asking the ledger, and scanning "Supply" anew);
// the ledger is read at most once; a picked message's code is shown on the device. Every
// number text found is an integer of the value the parsed answer holds at its place.
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Json.h"
#include "push/AnswerNumbers.h"
#include "push/PushSelection.h"

namespace {

using nlohmann::json;

const std::string kVersion = "1.0";

void check(bool property) {
  if (!property) std::abort();
}

struct Ledger {
  bool usable = false;
  PushLedgerIds ids;
  bool knowsMessage(const QString& id) const { return usable && ids.msgIds.contains(id); }
  bool knowsApplication(const QString& id) const { return usable && ids.appIds.contains(id); }
};

// The member `key` of an object, if present (and an array, when `array`).
const json* member(const json& object, const char* key, bool array = false) {
  const auto found = object.find(key);
  if (found == object.end() || (array && !found->is_array())) return nullptr;
  return &*found;
}

qint64 codeOf(const json& object) {
  const json* value = member(object, "JailBreak");
  return value ? platform::json::integerValue(*value) : 0;
}

// The object picked and the id it is picked under.
struct Pick {
  QString id;
  const json* object;
  std::string pointer;
};

// The rules read literally, element by element.
std::optional<Pick> literalReading(const json& answer, const PushSelection& selection, const Ledger& ledger) {
  const json* mainEntries = member(answer, "Main", true);
  const json* supply = member(answer, "Supply", true);
  if (!mainEntries || mainEntries->empty()) return std::nullopt;
  const json* messages = nullptr;
  std::string base;
  for (std::size_t i = 0; i < mainEntries->size(); ++i) {
    const json& entry = (*mainEntries)[i];
    if (!entry.is_object()) continue;
    const json* version = member(entry, "Version");
    if (!version || !version->is_string() || version->get<std::string>() != selection.version) continue;
    messages = member(entry, "Msg", true);
    if (!messages) return std::nullopt;
    base = "/Main/" + std::to_string(i) + "/Msg/";
    break;
  }
  if (!messages) return std::nullopt;
  for (std::size_t j = 0; j < messages->size(); ++j) {
    const json& e = (*messages)[j];
    const std::string pointer = base + std::to_string(j);
    if (!e.is_object() || !selection.eligible(codeOf(e))) continue;
    const std::optional<QString> id = selection.textOf(e, pointer, "MsgID");
    const json* app = member(e, "AppId");
    if (id && ledger.knowsMessage(*id)) continue;
    if (!app || platform::json::integerValue(*app) == 0) {
      if (!id) return std::nullopt;
      return Pick{*id, &e, pointer};
    }
    if (ledger.knowsApplication(selection.textOf(e, pointer, "AppId").value_or(QString()))) {
      if (!supply) continue;
      for (std::size_t k = 0; k < supply->size(); ++k) {
        const json& f = (*supply)[k];
        const std::string substitute = "/Supply/" + std::to_string(k);
        if (!f.is_object() || !member(f, "AppId")) continue;
        if (ledger.knowsApplication(selection.textOf(f, substitute, "AppId").value_or(QString()))) continue;
        if (!selection.eligible(codeOf(f))) continue;
        if (!id) return std::nullopt;
        return Pick{*id, &f, substitute};
      }
      continue;
    }
    if (!id) return std::nullopt;
    return Pick{*id, &e, pointer};
  }
  return std::nullopt;
}

bool isInteger(const QString& text) {
  const qsizetype digits = text.startsWith(u'-') ? 1 : 0;
  if (text.size() <= digits) return false;
  for (qsizetype i = digits; i < text.size(); ++i) {
    if (!text.at(i).isDigit()) return false;
  }
  return true;
}

void checkNumberTexts(const json& value, const std::string& pointer, const AnswerNumbers& numbers) {
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) checkNumberTexts(item, AnswerNumbers::member(pointer, key), numbers);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      checkNumberTexts(value[i], AnswerNumbers::element(pointer, i), numbers);
  } else if (const std::optional<QString> text = numbers.integerText(pointer)) {
    check(value.is_number_float());
    check(isInteger(*text));
    check(std::strtod(text->toStdString().c_str(), nullptr) == value.get<double>());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t settings = data[0];
  const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  const std::optional<json> answer = platform::json::parse(body);
  if (!answer) return 0;

  Ledger ledger;
  ledger.usable = settings & 2;
  for (int id = 1; id <= settings >> 2; ++id) {
    ledger.ids.msgIds.insert(QString::number(id));
    ledger.ids.appIds.insert(QString::number(id));
  }
  const bool jailbroken = settings & 1;
  PushSelection selection;
  selection.version = kVersion;
  selection.eligible = [jailbroken](qint64 code) {
    return jailbroken ? code == 1 || code == 3 : code == 0 || code == 2;
  };
  int reads = 0;
  selection.readLedger = [&]() -> std::optional<PushLedgerIds> {
    ++reads;
    return ledger.usable ? std::optional(ledger.ids) : std::nullopt;
  };
  selection.numbers = AnswerNumbers(body);
  checkNumberTexts(*answer, std::string(), selection.numbers);
  if (!answer->is_object()) return 0;

  const std::optional<ZZAppPushMessage> selected = selection.select(*answer);
  check(reads <= 1);
  const std::optional<Pick> expected = literalReading(*answer, selection, ledger);
  check(selected.has_value() == expected.has_value());
  if (!selected) return 0;
  check(selected->msgID == expected->id);
  check(selected->appID == selection.textOf(*expected->object, expected->pointer, "AppId").value_or(QString()));
  check(selected->title == selection.textOf(*expected->object, expected->pointer, "Title").value_or(QString()));
  check(selected->jailBreak == codeOf(*expected->object));
  check(selection.eligible(selected->jailBreak));
  check(!ledger.knowsMessage(selected->msgID));
  return 0;
}
