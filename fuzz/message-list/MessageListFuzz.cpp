// The push library's message list as the fetch reads it: the exact texts of its numbers
// (PushSelection::parse) and the selection (PushSelection). The first byte sets the device and
// the ledger, the rest is the body:
//   bit 0     the device is jailbroken
//   bit 1     the ledger can be used
//   bits 2-7  k: the ledger knows the message ids and the application ids "1" to "k"
// Never a crash, and time linear in the body. The selection picks what a literal reading
// of the rules picks (each main message asking the ledger, and scanning "Supply" anew);
// the ledger is read at most once; a picked message's code is shown on the device. The
// answer read for the selection is the plain parse but for members' numbers read as texts,
// each the value's one plain decimal form (unless written with an exponent, as sent).
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/net/Json.h"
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
};

// The rules read literally, element by element.
std::optional<Pick> literalReading(const json& answer, const PushSelection& selection, const Ledger& ledger) {
  const json* mainEntries = member(answer, "Main", true);
  const json* supply = member(answer, "Supply", true);
  if (!mainEntries || mainEntries->empty()) return std::nullopt;
  const json* messages = nullptr;
  for (std::size_t i = 0; i < mainEntries->size(); ++i) {
    const json& entry = (*mainEntries)[i];
    if (!entry.is_object()) continue;
    const json* version = member(entry, "Version");
    if (!version || !version->is_string() || version->get<std::string>() != selection.version) continue;
    messages = member(entry, "Msg", true);
    if (!messages) return std::nullopt;
    break;
  }
  if (!messages) return std::nullopt;
  for (std::size_t j = 0; j < messages->size(); ++j) {
    const json& e = (*messages)[j];
    if (!e.is_object() || !selection.eligible(codeOf(e))) continue;
    const std::optional<QString> id = PushSelection::textOf(e, "MsgID");
    const json* app = member(e, "AppId");
    if (id && ledger.knowsMessage(*id)) continue;
    if (!app || platform::json::integerValue(*app) == 0) {
      if (!id) return std::nullopt;
      return Pick{*id, &e};
    }
    if (ledger.knowsApplication(PushSelection::textOf(e, "AppId").value_or(QString()))) {
      if (!supply) continue;
      for (std::size_t k = 0; k < supply->size(); ++k) {
        const json& f = (*supply)[k];
        if (!f.is_object() || !member(f, "AppId")) continue;
        if (ledger.knowsApplication(PushSelection::textOf(f, "AppId").value_or(QString()))) continue;
        if (!selection.eligible(codeOf(f))) continue;
        if (!id) return std::nullopt;
        return Pick{*id, &f};
      }
      continue;
    }
    if (!id) return std::nullopt;
    return Pick{*id, &e};
  }
  return std::nullopt;
}

// A decimal text without an exponent is the one plain form of its value: no leading zero,
// no trailing zero after the point, no negative zero.
bool isPlainDecimal(const std::string& text) {
  if (text.find_first_of("eE") != std::string::npos) return true;
  const std::size_t start = text.starts_with('-') ? 1 : 0;
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(start, point == std::string::npos ? std::string::npos : point - start);
  if (whole.empty() || whole.find_first_not_of("0123456789") != std::string::npos) return false;
  if (whole.size() > 1 && whole.front() == '0') return false;
  if (point != std::string::npos) {
    const std::string fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string::npos) return false;
    if (fraction.back() == '0') return false;
  }
  return text != "-0";
}

// `read` is `plain` but where a member's number became its text.
void checkNumberTexts(const json& plain, const json& read, bool member) {
  if (member && plain.is_number() && read.is_string()) {
    const std::string text = read.get<std::string>();
    check(isPlainDecimal(text));
    if (plain.is_number_unsigned())
      check(text == std::to_string(plain.get<json::number_unsigned_t>()));
    else if (plain.is_number_integer())
      check(text == std::to_string(plain.get<json::number_integer_t>()));
    else
      check(std::strtod(text.c_str(), nullptr) == plain.get<double>());
  } else if (plain.is_object()) {
    check(read.is_object() && read.size() == plain.size());
    for (const auto& [key, item] : plain.items()) checkNumberTexts(item, read.at(key), true);
  } else if (plain.is_array()) {
    check(read.is_array() && read.size() == plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) checkNumberTexts(plain[i], read[i], false);
  } else {
    check(plain == read);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t settings = data[0];
  const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
  const std::optional<json> plain = platform::json::parse(body);
  const std::optional<json> answer = PushSelection::parse(body);
  check(plain.has_value() == answer.has_value());
  if (!answer) return 0;
  checkNumberTexts(*plain, *answer, false);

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
  if (!answer->is_object()) return 0;

  const std::optional<ZZAppPushMessage> selected = selection.select(*answer);
  check(reads <= 1);
  const std::optional<Pick> expected = literalReading(*answer, selection, ledger);
  check(selected.has_value() == expected.has_value());
  if (!selected) return 0;
  check(selected->msgID == expected->id);
  check(selected->appID == PushSelection::textOf(*expected->object, "AppId").value_or(QString()));
  check(selected->title == PushSelection::textOf(*expected->object, "Title").value_or(QString()));
  check(selected->jailBreak == codeOf(*expected->object));
  check(selection.eligible(selected->jailBreak));
  check(!ledger.knowsMessage(selected->msgID));
  return 0;
}
